// A small program of this platform that tests install and start in place of the real ones.
// It writes its arguments, one per line, into a file named after itself + "-args" beside
// itself. A copy whose bytes end with "STAND-IN:FAIL" ends at once with exit code 127, as a
// program does whose libraries are missing. One whose bytes end with "STAND-IN:STAY" stays up
// after writing, as a started program does, until its record file is removed (at most a minute).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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
    const auto endsWith = [&bytes](const std::string &tail) {
        return bytes.size() >= tail.size() && bytes.compare(bytes.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("STAND-IN:FAIL"))
        return 127;

    const std::string record = self + "-args";
    {
        std::ofstream out(record + ".tmp", std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    if (std::rename((record + ".tmp").c_str(), record.c_str()) != 0)
        return 3;
    if (endsWith("STAND-IN:STAY")) {
        for (int i = 0; i < 600 && access(record.c_str(), F_OK) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
