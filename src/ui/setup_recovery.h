// The setup's recovery file while the interactive program runs: whenever the setup has changes
// not saved, the file that holds it as it stands is kept prepared (platform/recovery_file.h),
// so that a signal or a hang-up that ends the program writes it beside the setup's file
// (core/recovery_name.h); with no changes nothing is prepared and nothing is written. When a
// setup is begun whose recovery file exists, the notice says so.
#pragma once

#include <string>

#include "core/context.h"
#include "layout/setup_editing.h"

namespace talvo {

class SetupRecovery {
  public:
    SetupRecovery(Context& ctx, const SetupEditing& editing) : ctx_(ctx), editing_(editing) {}
    // Once the program no longer runs, nothing is written.
    ~SetupRecovery();
    SetupRecovery(const SetupRecovery&) = delete;
    SetupRecovery& operator=(const SetupRecovery&) = delete;

    // Prepares the file for the setup as it stands now, or nothing when it has no changes.
    void update();
    // The notice for the setup now being begun, when its recovery file exists; else empty.
    std::string notice() const;

  private:
    Context& ctx_;
    const SetupEditing& editing_;
    bool prepared_ = false;
    // The host paths of the file and of the setup's own, worked out again only when the
    // setup's name or the current directory changes.
    std::string name_;
    std::string directory_;
    std::string hostPath_;
    std::string setupHostPath_;
};

}  // namespace talvo
