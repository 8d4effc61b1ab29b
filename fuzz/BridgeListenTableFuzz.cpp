// The kernel's socket tables as the plug-in reads them before it removes token files of
// ports nobody listens on: whatever the text, the ports found are real, sorted and once each.
// Input: byte 0 picks the table (bit 0: the IPv6 one), bytes 1-4 the user id (little
// endian); the rest is the table's text.
#include "proto/QOVvstToken.h"
#include "support/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const bool ipv6 = (data[0] & 1) != 0;
    const unsigned uid = unsigned(data[1]) | unsigned(data[2]) << 8 | unsigned(data[3]) << 16
        | unsigned(data[4]) << 24;
    const std::string table(reinterpret_cast<const char *>(data + 5), size - 5);
    const std::vector<std::uint16_t> ports = qovvst::loopbackListenPorts(table, ipv6, uid);

    QOV_FUZZ_CHECK(std::is_sorted(ports.begin(), ports.end()));
    QOV_FUZZ_CHECK(std::adjacent_find(ports.begin(), ports.end()) == ports.end());
    QOV_FUZZ_CHECK(std::find(ports.begin(), ports.end(), 0) == ports.end());
    // One line holds one socket.
    QOV_FUZZ_CHECK(ports.size() <= std::size_t(std::count(table.begin(), table.end(), '\n')) + 1);
    // The same text split into its lines finds the same ports.
    std::vector<std::uint16_t> byLine;
    std::size_t start = 0;
    while (start <= table.size()) {
        const std::size_t end = std::min(table.find('\n', start), table.size());
        const std::vector<std::uint16_t> found
            = qovvst::loopbackListenPorts(table.substr(start, end - start), ipv6, uid);
        QOV_FUZZ_CHECK(found.size() <= 1);
        byLine.insert(byLine.end(), found.begin(), found.end());
        start = end + 1;
    }
    std::sort(byLine.begin(), byLine.end());
    byLine.erase(std::unique(byLine.begin(), byLine.end()), byLine.end());
    QOV_FUZZ_CHECK(byLine == ports);
    return 0;
}
