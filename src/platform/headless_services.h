#pragma once
// The services of a run without a screen: a drive table of the run's own, the file system over it,
// dialogs answered from a script, a frozen clock, a clipboard in memory and a recording process
// starter. The script driver and the tests build the application over one.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/services.h"
#include "platform/settings.h"

#include <functional>
#include <memory>
#include <string>

namespace vd {

struct HeadlessServices {
    DriveTable drives;
    ScriptedDialogs dialogs;
    FixedClock clock;
    MemoryClipboard clipboard;
    RecordingProcessStarter processes;
    Settings settings;  // none unless the run sets some
    std::string own_program;  // Services::own_program; none unless the run sets it
    // Prepares each file system `make` builds (the driver's full-disk seam and its count of writes).
    std::function<void(FileSystem&)> prepare_files;

    // The services over the drives mapped so far, with `answering` in place of the scripted dialogs
    // when given (a test that acts on the window before a box answers). A new call makes new
    // services: the earlier ones must be out of use.
    Services& make(Dialogs* answering = nullptr) {
        services_.reset();
        files_ = std::make_unique<FileSystem>(drives);
        if (prepare_files) prepare_files(*files_);
        services_ = std::make_unique<Services>(
            Services{*files_, answering ? *answering : static_cast<Dialogs&>(dialogs), clock, clipboard, processes, settings,
                     own_program});
        return *services_;
    }

    // The file system of the services made last; none before `make`.
    FileSystem* services_files() const { return files_.get(); }

private:
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Services> services_;
};

}  // namespace vd
