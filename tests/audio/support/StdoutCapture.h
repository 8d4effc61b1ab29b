#pragma once

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

// Collects everything written to the process's standard output (file descriptor 1, so also
// from other threads and from the shared library) until text() is called.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::cout.flush();
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = dup(STDOUT_FILENO);
        if (m_file && m_saved >= 0)
            dup2(fileno(m_file), STDOUT_FILENO);
    }

    ~StdoutCapture()
    {
        text();
        if (m_file)
            std::fclose(m_file);
    }

    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Stops capturing (on the first call) and returns what was written.
    const std::string &text()
    {
        if (m_saved < 0)
            return m_text;
        std::cout.flush();
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
        if (m_file) {
            std::rewind(m_file);
            char chunk[4096];
            std::size_t read = 0;
            while ((read = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
                m_text.append(chunk, read);
        }
        return m_text;
    }

private:
    std::FILE *m_file = nullptr;
    int m_saved = -1;
    std::string m_text;
};
