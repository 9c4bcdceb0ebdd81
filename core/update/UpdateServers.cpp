/*
 * Reads and writes the ini keys of the two update servers. Entry i of kKeys names the keys of
 * server i. Hosts are stored as they are, while users and passwords go through pswcrypt's scramble
 * on writing and its unscramble on reading, with Latin-1 as the byte form on both sides.
 */
#include "core/update/UpdateServers.h"

#include "core/platform/IniFile.h"
#include "core/platform/pswcrypt.h"

namespace {

const QString kSection = QStringLiteral("upgrade");

struct Keys {
    const char *host, *user, *password;
};
constexpr Keys kKeys[2] = {{"FTP_szerver", "FTP_username", "FTP_jelszo"}, {"FTP_szerver2", "FTP_username2", "FTP_jelszo2"}};

} // namespace

QString ScrambledIniValue(const QString &plain)
{
    return QString::fromLatin1(pswcrypt::Scramble(plain.toLatin1()));
}

QString UnscrambledIniValue(const QString &stored)
{
    const QByteArray plain = pswcrypt::Unscramble(stored.toLatin1());
    // An unscrambled result that is exactly the single byte 0x01 becomes the empty string; any
    // other result is taken as Latin-1 text.
    return plain == QByteArray("\x01") ? QString() : QString::fromLatin1(plain);
}

UpdateServers ReadUpdateServers(const IniFile &ini)
{
    UpdateServers servers;
    for (int i = 0; i < 2; ++i) {
        servers[i].host = ini.readString(kSection, QLatin1String(kKeys[i].host));
        servers[i].user = UnscrambledIniValue(ini.readString(kSection, QLatin1String(kKeys[i].user)));
        servers[i].password = UnscrambledIniValue(ini.readString(kSection, QLatin1String(kKeys[i].password)));
    }
    return servers;
}

void WriteUpdateServers(IniFile &ini, const UpdateServers &servers)
{
    for (int i = 0; i < 2; ++i) {
        ini.writeString(kSection, QLatin1String(kKeys[i].host), servers[i].host);
        ini.writeString(kSection, QLatin1String(kKeys[i].user), ScrambledIniValue(servers[i].user));
        ini.writeString(kSection, QLatin1String(kKeys[i].password), ScrambledIniValue(servers[i].password));
    }
}
