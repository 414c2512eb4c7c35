// The documents one build reads: each document after the bases its "extends" names, to any
// depth, each base once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup_document.h"
#include "setup_overlay.h"

namespace talvo {

// How documents are found: what makes a name the same file as another (its resolved path), and
// the document a name reads as (a setup file stands for its document), nullopt with a message
// ("base.json: not found") when it cannot be read.
struct DocumentReader {
    std::function<std::string(const std::string& name)> identity;
    std::function<std::optional<ParsedDocument>(const std::string& name, std::string& error)> read;
};

struct ChainDocument {
    std::string name;  // as messages name it: as given, or its base's path from the folder given
    std::string identity;
    std::shared_ptr<const ParsedDocument> parsed;
};

// Documents read once each, however many chains name them (the base of 50 store overlays).
class DocumentLibrary {
  public:
    explicit DocumentLibrary(DocumentReader read) : read_(std::move(read)) {}
    // The document of that name; nullptr with `error` set when it cannot be read.
    const ChainDocument* document(const std::string& name, std::string& error);

  private:
    DocumentReader read_;
    std::map<std::string, std::unique_ptr<ChainDocument>> byIdentity_;
};

class DocumentChain {
  public:
    explicit DocumentChain(DocumentLibrary& library) : library_(&library) {}

    // Appends the document and, before it, the bases its "extends" names that the chain does not
    // hold yet (a base's path is taken from the folder of the document naming it). False when
    // one cannot be read or the bases come round to a document again; the error names them.
    bool add(const std::string& name);

    const std::vector<const ChainDocument*>& documents() const { return documents_; }
    // Errors of the chain itself, "name: message".
    const std::vector<std::string>& errors() const { return errors_; }

    // The setup of the documents in order; each fault names its document.
    SetupFromDocuments build() const;

  private:
    DocumentLibrary* library_;
    std::vector<const ChainDocument*> documents_;
    std::vector<std::string> errors_;
};

// "name: path: message" for a fault of a chain's build.
std::string faultText(const DocumentChain& chain, const DocumentFault& fault);

}  // namespace talvo
