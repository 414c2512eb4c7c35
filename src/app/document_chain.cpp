/*
 * Resolves the "extends" references of documents into one ordered list, bases first, and builds a
 * setup from it. DocumentLibrary keeps one object per file identity, so the chain can compare
 * pointers to tell whether two names mean the same file. The chain holds bare pointers into the
 * library, which must outlive it.
 */
#include "document_chain.h"

#include <algorithm>
#include <filesystem>

namespace talvo {
namespace {

// The base a document names, from the document's folder (with / between the names, which
// every system takes); empty when it names none.
std::string basePath(const ChainDocument& d) {
    const auto& j = d.parsed->document;
    if (!j.is_object()) return {};
    const auto it = j.find("extends");
    if (it == j.end() || !it->is_string()) return {};
    const std::string& extends = it->get_ref<const std::string&>();
    if (extends.empty()) return {};
    const std::filesystem::path base(extends);
    if (base.is_absolute() || d.name == "-") return base.lexically_normal().generic_string();
    return (std::filesystem::path(d.name).parent_path() / base).lexically_normal().generic_string();
}

}  // namespace

const ChainDocument* DocumentLibrary::document(const std::string& name, std::string& error) {
    const std::string identity = read_.identity(name);
    auto& slot = byIdentity_[identity];
    if (!slot) {
        std::optional<ParsedDocument> parsed = read_.read(name, error);
        if (!parsed) {
            // The lookup above has already inserted an empty slot. Erasing it leaves no null
            // entry, and a later call tries the read again.
            byIdentity_.erase(identity);
            return nullptr;
        }
        slot = std::make_unique<ChainDocument>(ChainDocument{
            name, identity, std::make_shared<const ParsedDocument>(std::move(*parsed))});
    }
    return slot.get();
}

// Nothing is appended until the whole line of bases is resolved, so a failed add leaves the
// documents as they were and only adds an error.
bool DocumentChain::add(const std::string& name) {
    // From the document down its bases, until one the chain already holds or none is named.
    std::vector<const ChainDocument*> line;
    std::string error;
    const ChainDocument* d = library_->document(name, error);
    if (!d) {
        errors_.push_back(error);
        return false;
    }
    const auto held = [&](const ChainDocument* c) {
        return std::find(documents_.begin(), documents_.end(), c) != documents_.end();
    };
    while (true) {
        line.push_back(d);
        const std::string base = basePath(*d);
        if (base.empty()) break;
        const ChainDocument* next = library_->document(base, error);
        if (!next) {
            errors_.push_back(d->name + ": extends " + error);
            return false;
        }
        // Without this test a cycle would loop forever. The message starts at the repeated
        // document: if x extends a, a extends b and b extends a, x is left out.
        if (const auto again = std::find(line.begin(), line.end(), next); again != line.end()) {
            // "a.json extends b.json, which extends a.json"
            std::string words = (*again)->name;
            for (auto it = again + 1; it != line.end(); ++it)
                words += (it == again + 1 ? " extends " : ", which extends ") + (*it)->name;
            words += (line.end() - again == 1 ? " extends " : ", which extends ") + (*again)->name;
            errors_.push_back((*again)->name + ": a cycle of bases: " + words);
            return false;
        }
        // A held document was appended after its own bases, so the walk can stop here.
        if (held(next)) break;
        d = next;
    }
    // The bases first; the document named is laid on whatever the chain holds already.
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        documents_.push_back(*it);
    return true;
}

SetupFromDocuments DocumentChain::build() const {
    std::vector<const ParsedDocument*> parsed;
    for (const ChainDocument* d : documents_)
        parsed.push_back(d->parsed.get());
    return buildFromDocuments(parsed);
}

// The fault's index counts in the order build() passed the documents, which is that of
// documents().
std::string faultText(const DocumentChain& chain, const DocumentFault& fault) {
    const auto& docs = chain.documents();
    const std::string name = fault.document < docs.size() ? docs[fault.document]->name : "-";
    return (name == "-" ? std::string("standard input") : name) + ": " + fault.error;
}

}  // namespace talvo
