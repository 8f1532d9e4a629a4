// SPDX-License-Identifier: GPL-3.0-or-later
// The picture library: the waveform window's paint code drawing a picture file on Qt's
// offscreen platform, for the command line, which links no Qt itself.
#include "picturemodule.h"

#include "faults.h"
#include "higherorderpicture.h"
#include "plotpicture.h"

#include <QGuiApplication>

#include <memory>

namespace {

std::unique_ptr<QGuiApplication> application;
std::string applicationName;
char platformOption[] = "-platform";
char offscreenPlatform[] = "offscreen";
int qtArgc = 3;
char *qtArgv[] = { nullptr, platformOption, offscreenPlatform, nullptr };

// No display is needed, and what Qt says while it starts (such as a missing
// XDG_RUNTIME_DIR) is not the command line's to print.
void startApplication(const char *programName)
{
    if (application)
        return;
    applicationName = programName;
    qtArgv[0] = applicationName.data();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
}

bool sameInterface(const PictureCall &call)
{
    return call.interfaceVersion == pictureInterfaceVersion && call.stateSize == sizeof(DesignState)
        && call.requestSize == sizeof(PlotPictureRequest)
        && call.higherOrderSize == sizeof(HigherOrderDesign);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void tav4DrawPlotPicture(PictureCall *call)
{
    if (!sameInterface(*call)) {
        call->outcome = PictureOutcome::Failed;
        call->message = "the picture library belongs to another build of tav4";
        return;
    }
    try {
        startApplication(call->programName);
        const PlotPictureRequest &request = *call->request;
        const QSize size(request.width, request.height);
        if (call->higherOrder)
            call->bytes = higherOrderPicture(*call->higherOrder, request.svg, size);
        else
            call->bytes = plotPicture(request.svg ? PictureFormat::Svg : PictureFormat::Png,
                                      *call->state, request.unit, size);
        call->outcome = PictureOutcome::Drawn;
    } catch (const FloatFault &fault) {
        call->outcome = PictureOutcome::FloatFault;
        call->faultNumber = int(fault.kind());
    } catch (const FileError &error) {
        call->outcome = PictureOutcome::FileError;
        call->faultNumber = error.errorNumber();
    } catch (const std::exception &error) {
        call->outcome = PictureOutcome::Failed;
        call->message = error.what();
    }
}

extern "C" __attribute__((visibility("default"))) void tav4ClosePictures()
{
    application.reset();
}
