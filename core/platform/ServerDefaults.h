#pragma once

// What the starter gives the local database server and what the main program
// assumes when its parameter file says nothing else.
namespace server_defaults {

inline constexpr int kPort = 3311;
inline constexpr const char *kHost = "localhost";
inline constexpr const char *kUser = "root";
// The root password that older installations gave their local server, and the main program's
// default when its parameter file names none. The starter replaces it on such a server with
// a password of the installation's own; tests give it to their private servers.
inline constexpr const char *kRootPassword = "Hz47193";

} // namespace server_defaults
