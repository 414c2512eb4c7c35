/*
 * Opens a report for appending and writes each unit's record to it as CSV or JSON.
 */
#include "rollout/report_file.h"

namespace talvo {

std::unique_ptr<ReportFile> ReportFile::open(const std::string& hostPath, ReportFormat format,
                                             std::string& reason) {
    std::unique_ptr<AppendFile> file = AppendFile::open(hostPath, reason);
    if (!file) return nullptr;
    // Only an empty file gets the header, so a report that grows over several runs keeps a single
    // one.
    if (format == ReportFormat::csv && file->sizeAtOpen() == 0) {
        const WriteResult header = file->append(csvHeader());
        if (!header) {
            reason = header.reason;
            return nullptr;
        }
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ReportFile>(new ReportFile(std::move(file), format));
}

WriteResult ReportFile::write(const UnitRecord& record) {
    return file_->append(format_ == ReportFormat::csv ? csvRecord(record) : jsonRecord(record));
}

}  // namespace talvo
