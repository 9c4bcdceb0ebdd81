#pragma once

#include "core/platform/FtpDownload.h"

#include <array>

class IniFile;

// The two update servers in section "upgrade" of zirozaz.ini: hosts "FTP_szerver" and
// "FTP_szerver2" plainly, users "FTP_username"/"FTP_username2" and passwords
// "FTP_jelszo"/"FTP_jelszo2" scrambled. A missing key reads as empty.
using UpdateServers = std::array<FtpServer, 2>;

UpdateServers ReadUpdateServers(const IniFile &ini);
// Writes the six keys in the order host, user, password of server 1, then of server 2,
// scrambling users and passwords afresh.
void WriteUpdateServers(IniFile &ini, const UpdateServers &servers);

// A scrambled ini value and back; a value that does not unscramble reads as empty.
QString ScrambledIniValue(const QString &plain);
QString UnscrambledIniValue(const QString &stored);
