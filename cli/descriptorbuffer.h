// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's standard output: a stream buffer on a file descriptor that keeps the
// system's error of the first write that failed.
#pragma once

#include <array>
#include <streambuf>

class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer(int fd);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer &) = delete;
    DescriptorBuffer &operator=(const DescriptorBuffer &) = delete;

    // The error number of the first failed write; 0 while every write succeeded. After a
    // failure nothing more is written.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *data, std::streamsize size) override;
    int sync() override;

private:
    bool writeOut(const char *data, size_t size);
    bool drain();

    int m_fd;
    int m_error = 0;
    std::array<char, 65536> m_buffer;
};
