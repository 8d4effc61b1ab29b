/*
 * Prints the __FILE__ of this source, then the header's, one per line.
 */
#include <cstdio>

#include <BuildPathProbe.h>

int main()
{
    std::printf("%s\n%s\n", __FILE__, headerFile());
    return 0;
}
