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

// One Save or Save as, step by step: the old format's question, then until it is done the
// file dialog (Save as), the overwrite question, the write, and after a failure the question
// whether to try again.
class SaveRun {
  public:
    SaveRun(Context& ctx, bool withDialog) : ctx_(ctx), s_(ctx.setup), withDialog_(withDialog) {}

    bool run() {
        if (s_.loadedFormat == LoadedFormat::old && !newFormatAgreed()) return notSaved();
        for (;;) {
            if (withDialog_ && !chooseFile()) return notSaved();
            const Step step = askAndWrite();
            if (step != Step::again) return step == Step::saved;
        }
    }

  private:
    enum class Step { saved, failed, again };

    Answer box(std::string_view text, MessageKind kind, unsigned buttons) {
        return ctx_.ui ? ctx_.ui->messageBox(text, kind, buttons) : Answer::ok;
    }
    bool notSaved() {
        box(kNotSaved, MessageKind::error, kButtonOK);
        return false;
    }

    // A setup loaded in the old format is saved in the new one, under the setup extension.
    bool newFormatAgreed() {
        if (box("Layout was loaded in old format.\r\rSave layout in new format ? \r",
                MessageKind::warning, kButtonOK | kButtonCancel) == Answer::cancel)
            return false;
        s_.setupFileName = defaultExtension(s_.setupFileName, kSetupExtension);
        return true;
    }

    // The file dialog, starting at the setup's name (without its folder when that is the
    // current one); false when it was cancelled.
    bool chooseFile() {
        const std::string dir = justPathName(s_.setupFileName);
        if (!dir.empty() && addBackslash(dir) == fullPathName("", ctx_.files().currentDirectory()))
            s_.setupFileName = justFileName(s_.setupFileName);
        std::optional<std::string> chosen;
        if (ctx_.ui) {
            chosen = ctx_.ui->fileDialog(FileDialogRequest{s_.setupFileName.str(), "Save file as",
                                                           "~N~ame", false, kSaveAsHistory,
                                                           hcFileDialog, kSetupExtension});
        }
        if (!chosen) return false;
        s_.setupFileName = (*chosen == "..\\" || *chosen == "../") ? std::string() : *chosen;
        return true;
    }

    // Save as asks before it replaces any file; Save asks only before it replaces a file that
    // holds no setup (a name given at start-up for a file that could not be read), so that no
    // other kind of file is lost to a setup without a question. True when the answer is no.
    bool overwriteRefused() {
        const std::unique_ptr<InputFile> existing = ctx_.files().openRead(s_.setupFileName);
        if (!existing) return false;
        const bool ask =
            withDialog_ || setupGenerationForSize(existing->size()) == SetupGeneration::none;
        return ask && box("\rFile exists !  Overwrite file ?", MessageKind::warning,
                          kButtonOK | kButtonCancel) == Answer::cancel;
    }

    Step askAndWrite() {
        WriteResult written;
        if (!s_.setupFileName.empty()) {
            if (overwriteRefused()) {
                notSaved();
                return withDialog_ ? Step::again : Step::failed;
            }
            written = ctx_.files().writeFile(s_.setupFileName, encodeSetupFile(s_));
        }
        if (written) {
            s_.loadedFormat = LoadedFormat::current;
            beep(ctx_, 2000, 80);
            box("\r    Keys layout saved. ", MessageKind::information, kButtonOK);
            return Step::saved;
        }
        return tryAgain(written) ? Step::again : Step::failed;
    }

    // After a failed write: the system's reason, when there is one, on a line of its own, and
    // whether to try again (never without someone to ask).
    bool tryAgain(const WriteResult& written) {
        std::string failure = replaceName("Error writing file %s", s_.setupFileName);
        if (!written.reason.empty()) failure += "\r" + written.reason;
        if (box(failure, MessageKind::error, kButtonOK | kButtonCancel) == Answer::cancel)
            return false;
        return ctx_.ui != nullptr;
    }

    Context& ctx_;
    KeyboardSetup& s_;
    bool withDialog_;
};

bool writeWithDialogs(Context& ctx, bool withDialog) {
    return SaveRun(ctx, withDialog).run();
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
