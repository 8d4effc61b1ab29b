/*
 * Yields __FILE__ as expanded in the header, not in its includer.
 */
#pragma once

inline const char *headerFile()
{
    return __FILE__;
}
