// SPDX-License-Identifier: GPL-3.0-or-later
#include "helperprograms.h"

#include "faults.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The error_code overload reports a failed read through `error` instead of throwing. The empty
// path returned then travels on through helperPath as an empty string, which startWindows and
// PictureLibrary::open both test before they use it.
std::filesystem::path ownFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

constexpr char windowProgramName[] = "tav4-windows";

} // namespace

std::string helperPath(const char *name)
{
    const std::filesystem::path folder = ownFolder();
    if (folder.empty())
        return {};
    std::error_code error;
    const std::filesystem::path beside = folder / name;
    // An error while looking counts as "not there", so the search moves on to the second place.
    if (std::filesystem::exists(beside, error))
        return beside.string();
    // lexically_normal removes the ".." by text alone: /usr/bin with ../libexec/tav4 gives
    // /usr/libexec/tav4. Nothing checks that this file exists; a missing one shows up when execv
    // or dlopen fails.
    return (folder / TAV4_HELPERS_FROM_BIN / name).lexically_normal().string();
}

int startWindows(int argc, char **argv)
{
    const std::string program = helperPath(windowProgramName);
    if (program.empty()) {
        std::cerr << "tav4: cannot find the window program: /proc/self/exe cannot be read\n";
        return 1;
    }
    // execv needs an array that ends in a null pointer, so the pointers are copied and one is
    // added. The strings themselves stay those of argv.
    std::vector<char *> arguments(argv, argv + argc);
    if (arguments.empty())
        arguments.push_back(const_cast<char *>("tav4"));
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    // Reached only when execv failed, since a successful call never returns.
    std::cerr << "tav4: cannot start the windows: " << program << ": " << std::strerror(errno)
              << '\n';
    return 1;
}

PictureLibrary::PictureLibrary(const char *programName)
    : m_programName(programName ? programName : "tav4")
{
}

PictureLibrary::~PictureLibrary()
{
    // The library stays mapped: Qt's own libraries may have registered exit handlers.
    if (m_close)
        m_close();
}

void PictureLibrary::open()
{
    // m_draw is set last, after both symbols are found, so a non-null m_draw means that the
    // library is ready and later pictures skip the loading.
    if (m_draw)
        return;
    const std::string path = helperPath(pictureLibraryName);
    if (path.empty())
        throw Fault("cannot find the picture library: /proc/self/exe cannot be read");
    // RTLD_NOW resolves the library's undefined functions here, so a missing one becomes a Fault
    // now and not a crash in the middle of a drawing.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw Fault(std::string("cannot open the picture library: ") + ::dlerror());
    const auto draw = reinterpret_cast<DrawPlotPicture>(::dlsym(m_handle, drawPlotPictureSymbol));
    const auto close = reinterpret_cast<ClosePictures>(::dlsym(m_handle, closePicturesSymbol));
    if (!draw || !close)
        throw Fault("the picture library " + path + " has no drawing");
    m_draw = draw;
    m_close = close;
}

std::string PictureLibrary::draw(const DesignState &state, const PlotPictureRequest &request)
{
    PictureCall call;
    call.state = &state;
    call.request = &request;
    return draw(call);
}

std::string PictureLibrary::draw(const HigherOrderDesign &design, const PlotPictureRequest &request)
{
    PictureCall call;
    call.higherOrder = &design;
    call.request = &request;
    return draw(call);
}

std::string PictureLibrary::draw(PictureCall &call)
{
    open();
    call.programName = m_programName.c_str();
    m_draw(&call);
    // The library hands back an outcome instead of an exception; this turns it into the matching
    // throw.
    switch (call.outcome) {
    case PictureOutcome::Drawn:
        return std::move(call.bytes);
    case PictureOutcome::FloatFault:
        throw FloatFault(FloatFaultKind(call.faultNumber));
    case PictureOutcome::FileError:
        throw FileError(call.faultNumber);
    case PictureOutcome::Failed:
        break;
    }
    throw Fault(call.message);
}
