#include "shell/application.h"

#include "toolkit/missing_text_files.h"
#include "toolkit/shown_path.h"

namespace vd {

Application::Application(Services& services)
    : dialogs_(services.dialogs, services.files),
      boxes_(dialogs_, services.files),
      services_{services.files,    boxes_,             services.clock,      services.clipboard,
                services.processes, services.settings, services.own_program},
      dispatcher_(services_.dialogs),
      form1_(*this, services_, dispatcher_),
      form2_(*this, services_, dispatcher_),
      form3_(*this, services_, dispatcher_) {
    // A failure's box names its file as the other boxes name what a command wrote.
    dispatcher_.set_file_shown([this](std::string_view file) { return failure_file_shown(services_.files, file); });
    // A text's file that the segmentation writes, missing, is said with the command that writes it.
    dispatcher_.set_failure_cure([this](const Failure& failure) { return failure_cure(services_.files, failure); });
    // A command that completes a killed run's set names it in its box, whatever the command.
    dispatcher_.set_command_bounds([this] { boxes_.begin_command(); }, [this] { boxes_.end_command(); });
}

Outcome Application::start() {
    return dispatcher_.run([this] { form1_.Form_Load(); });
}

Window* Application::window(std::string_view name) {
    for (Window* w : windows())
        if (w->name() == name) return w;
    return nullptr;
}

}  // namespace vd
