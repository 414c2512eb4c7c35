#include "core/setup_load_save.h"

#include "core/last_file.h"
#include "core/messages.h"
#include "core/setup_file.h"
#include "core/strings.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace talvo {
namespace {

// The file dialogs' history lists.
constexpr std::uint16_t kOpenHistory = 100;
constexpr std::uint16_t kSaveAsHistory = 101;

std::string replaceName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

const char* const kNotSaved = "\r      Keys layout not saved !!";

// Reads the setup's file into it (grid emptied first, options as they are), with the messages
// of a missing or unreadable file: loaded or, interactively, started anew; or not.
LoadOutcome readWithMessages(Context& ctx, KeyboardSetup& s, SetupRead& read) {
    s.loadedFormat = LoadedFormat::none;
    s.resetGrid();
    read = readSetupFile(ctx.files(), s.setupFileName, s);
    if (read == SetupRead::notFound) {
        if (ctx.options.batchMode || !ctx.ui) {
            if (!ctx.options.quietMode) {
                ctx.console().write(s.setupFileName.str() + " not found !! ");
                ctx.console().newLine();
            }
            return LoadOutcome::notLoaded;
        }
        ctx.ui->messageBox(
            replaceName("%s not found !!\r\rCreating New setup !", justFileName(s.setupFileName)),
            MessageKind::error, kButtonOK);
    } else if (read == SetupRead::error) {
        if (!ctx.options.batchMode && ctx.ui) {
            ctx.ui->messageBox(replaceName("Error reading file %s", s.setupFileName),
                               MessageKind::error, kButtonOK);
        }
        return LoadOutcome::notLoaded;
    }
    return LoadOutcome::loaded;
}

// The Save and Save as loop: the dialog, the overwrite question, the write and its retries.
bool writeWithDialogs(Context& ctx, bool withDialog) {
    KeyboardSetup& s = ctx.setup;
    UiServices* ui = ctx.ui;
    auto box = [&](std::string_view text, MessageKind kind, unsigned buttons) {
        return ui ? ui->messageBox(text, kind, buttons) : Answer::ok;
    };
    if (s.loadedFormat == LoadedFormat::old) {
        if (box("Layout was loaded in old format.\r\rSave layout in new format ? \r",
                MessageKind::warning, kButtonOK | kButtonCancel) == Answer::cancel) {
            box(kNotSaved, MessageKind::error, kButtonOK);
            return false;
        }
        s.setupFileName = defaultExtension(s.setupFileName, kSetupExtension);
    }
    for (;;) {
        if (withDialog) {
            const std::string dir = justPathName(s.setupFileName);
            if (!dir.empty() &&
                addBackslash(dir) == fullPathName("", ctx.files().currentDirectory())) {
                s.setupFileName = justFileName(s.setupFileName);
            }
            std::optional<std::string> chosen;
            if (ui) {
                chosen = ui->fileDialog(FileDialogRequest{s.setupFileName.str(), "Save file as",
                                                          "~N~ame", false, kSaveAsHistory,
                                                          hcFileDialog, kSetupExtension});
            }
            if (!chosen) {
                box(kNotSaved, MessageKind::error, kButtonOK);
                return false;
            }
            s.setupFileName = (*chosen == "..\\" || *chosen == "../") ? std::string() : *chosen;
        }
        WriteResult written;
        if (!s.setupFileName.empty()) {
            // Save as asks before it replaces any file; Save asks only before it replaces a
            // file that holds no setup (a name given at start-up for a file that could not be
            // read), so that no other kind of file is lost to a setup without a question.
            bool ask = false;
            if (const std::unique_ptr<InputFile> existing = ctx.files().openRead(s.setupFileName))
                ask =
                    withDialog || setupGenerationForSize(existing->size()) == SetupGeneration::none;
            if (ask && box("\rFile exists !  Overwrite file ?", MessageKind::warning,
                           kButtonOK | kButtonCancel) == Answer::cancel) {
                box(kNotSaved, MessageKind::error, kButtonOK);
                if (!withDialog) return false;
                continue;
            }
            written = ctx.files().writeFile(s.setupFileName, encodeSetupFile(s));
        }
        if (written) {
            s.loadedFormat = LoadedFormat::current;
            beep(ctx, 2000, 80);
            box("\r    Keys layout saved. ", MessageKind::information, kButtonOK);
            return true;
        }
        // The system's reason, when there is one, on a line of its own.
        std::string failure = replaceName("Error writing file %s", s.setupFileName);
        if (!written.reason.empty()) failure += "\r" + written.reason;
        if (box(failure, MessageKind::error, kButtonOK | kButtonCancel) == Answer::cancel) {
            return false;
        }
        if (!ui) return false;  // no one to retry for
    }
}

}  // namespace

LoadOutcome loadSetup(Context& ctx, WithDialog dialog) {
    const bool withDialog = dialog == WithDialog::yes;
    KeyboardSetup& s = ctx.setup;
    LoadOutcome result = LoadOutcome::notLoaded;
    SetupRead read = SetupRead::loaded;
    if (!withDialog) {
        result = readWithMessages(ctx, s, read);
    } else if (const std::optional<std::string> chosen =
                   ctx.ui ? ctx.ui->fileDialog(FileDialogRequest{kSetupMask, "Load keys setup file",
                                                                 "~N~ame", true, kOpenHistory,
                                                                 hcFileDialog, kSetupExtension})
                          : std::nullopt) {
        // Open reads into a setup of its own: a file that is no setup leaves the one being
        // edited, and its name, as they were.
        KeyboardSetup opened = s;
        opened.setupFileName = *chosen;
        result = readWithMessages(ctx, opened, read);
        if (read == SetupRead::error) return result;
        s = std::move(opened);
    } else {
        // A cancelled Open changes nothing: the keys a keypad setup hides stay in memory.
        return result;
    }
    s.applyKeypadRule();
    return result;
}

bool saveSetup(Context& ctx, WithDialog dialog) {
    const bool withDialog = dialog == WithDialog::yes;
    const std::string before = ctx.setup.setupFileName.str();
    const bool saved = writeWithDialogs(ctx, withDialog);
    // A Save as that saved nothing leaves the name as it was, so that the next Save does not
    // write to a file the user declined to overwrite.
    if (withDialog && !saved) ctx.setup.setupFileName = before;
    return saved;
}

}  // namespace talvo
