#pragma once

// What the starter gives the local database server and what the main program
// assumes when its parameter file says nothing else.
namespace server_defaults {

inline constexpr int kPort = 3311;
inline constexpr const char *kHost = "localhost";
inline constexpr const char *kUser = "root";
// The root password of the local server (7 characters), shared by Omnar and Omnar_start.
inline constexpr const char *kRootPassword = "Hz47193";

} // namespace server_defaults
