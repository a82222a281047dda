/*
 * Registers a text asset type with its four content fields and fills the text from disk at load
 * when none was given inline.
 */
#include "flow/TextFileAsset.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

void TextFileAsset::Describe(Platform::TypeBuilder<TextFileAsset>& t) {
    t.Field("file", &TextFileAsset::file);
    t.Field("fileName", &TextFileAsset::fileName);
    t.Field("path", &TextFileAsset::path);
    t.Field("content", &TextFileAsset::content);
}

void TextFileAsset::OnLoaded() {
    // Inline text wins over the file, and an asset with neither stays empty without an error.
    if (!content.empty() || file.empty())
        return;
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    // With no current engine there is no content library to read from, so that case takes the same
    // logged path as an unreadable file.
    auto text = engine != nullptr ? engine->Content().ReadText(file) : std::nullopt;
    if (!text) {
        Platform::Log::Error("text asset '{}': content/{} cannot be read; its text is empty", AssetName(),
                             file);
        return;
    }
    content = std::move(*text);
}

GA_REGISTER_ASSET(TextFileAsset)
