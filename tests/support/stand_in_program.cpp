// A small program of this platform that tests install and start in place of the real ones.
// It writes its arguments, one per line, into a file named after itself + "-args" beside
// itself. A copy whose bytes end with "STAND-IN:FAIL" ends at once with exit code 127, as a
// program does whose libraries are missing.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

int main(int argc, char *argv[])
{
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return 2;
    const std::string self(path, static_cast<size_t>(length));
    std::ifstream in(self, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string fail = "STAND-IN:FAIL";
    if (bytes.size() >= fail.size() && bytes.compare(bytes.size() - fail.size(), fail.size(), fail) == 0)
        return 127;

    const std::string record = self + "-args";
    {
        std::ofstream out(record + ".tmp", std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    return std::rename((record + ".tmp").c_str(), record.c_str()) == 0 ? 0 : 3;
}
