/*
 * Keeps the recovery file in step with the unsaved changes. Each update() either drops the
 * prepared file or encodes the whole setup again, and prepared_ remembers which, so that the
 * destructor and a later update() drop only what was prepared here.
 */
#include "ui/setup_recovery.h"

#include "core/recovery_name.h"
#include "core/setup_file.h"
#include "platform/file_system.h"
#include "platform/recovery_file.h"

namespace talvo {

SetupRecovery::~SetupRecovery() {
    if (prepared_) dropRecoveryFile();
}

void SetupRecovery::update() {
    if (!editing_.unsaved()) {
        if (prepared_) dropRecoveryFile();
        prepared_ = false;
        return;
    }
    FileSystem& files = ctx_.files();
    const std::string& name = ctx_.setup.setupFileName.str();
    std::string directory = files.currentDirectory();
    // An empty hostPath_ marks the first preparation. The directory counts as well as the name,
    // because the same relative name leads to another host path after a directory change.
    if (hostPath_.empty() || name != name_ || directory != directory_) {
        name_ = name;
        directory_ = std::move(directory);
        hostPath_ = files.hostPath(recoveryFileName(name));
        setupHostPath_ = files.hostPath(name);
    }
    prepareRecoveryFile(hostPath_, encodeSetupFile(ctx_.setup), setupHostPath_);
    prepared_ = true;
}

std::string SetupRecovery::notice() const {
    const std::string& name = ctx_.setup.setupFileName.str();
    if (!ctx_.files().openRead(recoveryFileName(name))) return {};
    return recoveryNotice(name, ctx_.files().currentDirectory());
}

}  // namespace talvo
