#pragma once
// A text file kept as a data asset (the default level table, for one). The text is given inline in
// `content`, or, when that is empty, read at load from `file`, a path under content/.
#include <string>

#include "platform/core/DataAsset.h"

class TextFileAsset : public Platform::DataAsset {
    GA_ASSET(TextFileAsset, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<TextFileAsset>& t);

    /// The source file, a path under content/; may be empty.
    const std::string& File() const { return file; }
    const std::string& FileName() const { return fileName; }
    const std::string& Path() const { return path; }
    /// The text.
    const std::string& Content() const { return content; }

    /// Reads `file` into an empty `content`; a file that cannot be read leaves it empty (logged).
    void OnLoaded() override;

private:
    std::string file;
    std::string fileName;
    std::string path;
    std::string content;
};
