// A UiServices fake: records every message box and file dialog, answers from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/ui_services.h"

namespace talvo::test {

// A test fills the two answer queues beforehand and looks at the two record lists afterwards. Each
// call is recorded before its answer is taken, so calls beyond the script are in the lists too.
class ScriptedUi final : public UiServices {
  public:
    struct Box {
        std::string text;
        MessageKind kind;
        unsigned buttons;
        // True for boxes asked for through messageBoxRect; the rectangle itself is not kept.
        bool placed = false;
    };

    Answer messageBox(std::string_view text, MessageKind kind, unsigned buttons) override {
        boxes.push_back({std::string(text), kind, buttons});
        return nextAnswer();
    }
    Answer messageBoxRect(const ScreenRect&, std::string_view text, MessageKind kind,
                          unsigned buttons) override {
        boxes.push_back({std::string(text), kind, buttons, true});
        return nextAnswer();
    }
    std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
        dialogs.push_back(request);
        // Without a scripted answer the dialog returns no file name, the same result as a queued
        // nullopt.
        if (fileAnswers.empty()) return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }

    // Both kinds of message box take from the front of this one queue, so answers go in the order
    // the boxes appear.
    std::deque<Answer> answers;  // default: OK
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<Box> boxes;
    std::vector<FileDialogRequest> dialogs;

  private:
    Answer nextAnswer() {
        if (answers.empty()) return Answer::ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace talvo::test
