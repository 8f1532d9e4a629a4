// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuefile.h"

#include "atomicfile.h"
#include "floatstr.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The value file, opened and closed within one SaveValues, checked after every step.
class ValueFile
{
public:
    // O_NONBLOCK: a named pipe of that name without a reader fails at once (ENXIO) instead
    // of blocking the window for good; it changes nothing for a regular file.
    explicit ValueFile(const std::string &fileName)
        : m_fd(
            ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666))
    {
        if (m_fd < 0)
            throw FileError(errno);
    }
    ~ValueFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ValueFile(const ValueFile &) = delete;
    ValueFile &operator=(const ValueFile &) = delete;

    void writeLine(const std::string &line)
    {
        size_t written = 0;
        while (written < line.size()) {
            const ssize_t n = ::write(m_fd, line.data() + written, line.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw FileError(n < 0 ? errno : EIO);
            written += static_cast<size_t>(n);
        }
    }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw FileError(errno);
    }

private:
    int m_fd;
};

} // namespace

std::vector<std::string> valueFileLines(const std::vector<ValueFileEntry> &entries)
{
    std::vector<std::string> lines;
    for (const ValueFileEntry &entry : entries)
        lines.push_back(std::string(entry.name) + ' ' + ValueFileNumber(entry.value) + "\r\n");
    return lines;
}

std::vector<ValueFileEntry> valueFileEntries(const DesignState &s)
{
    std::vector<ValueFileEntry> entries;
    if (s.C3 != Extended(0)) // a negative zero counts as zero
        entries.push_back({ "C3", s.C3 });
    entries.push_back({ "C2", s.C2 });
    entries.push_back({ "L2", s.L2 });
    entries.push_back({ "L1", s.L1 });
    entries.push_back({ "C1", s.C1 });
    if (s.k12 != Extended(0))
        entries.push_back({ "k12", s.k12 });
    return entries;
}

Extended energyTransferTime(const DesignState &s)
{
    const Extended pi(constants::pi);
    return s.energyInL1 ? pi / (s.w0 * Extended(2)) : pi / s.w0;
}

void SaveValues(const DesignState &s, const std::string &fileName, const LogSink &addLine,
                const ValueFileDestination &destination)
{
    const Extended transferTime = energyTransferTime(s);
    addLine("Energy transfer time: " + FloatStr(transferTime * Extended(constants::micro), 10, 4)
            + " \xb5s");

    if (!destination.write)
        return;
    const std::string &path = destination.path.empty() ? fileName : destination.path;
    const std::vector<std::string> lines = valueFileLines(valueFileEntries(s));
    if (destination.atomic) {
        std::string bytes;
        for (const std::string &line : lines)
            bytes += line;
        writeFileAtomically(path, bytes);
    } else {
        ValueFile file(path);
        for (const std::string &line : lines)
            file.writeLine(line);
        file.close();
    }

    addLine("Values saved as " + path);
}
