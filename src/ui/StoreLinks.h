#pragma once
// The game's links from the deployment settings ("storeLinks" of --config): the store page and the
// privacy policy. None is built in. A link the settings leave out opens nothing: the caller gets an
// empty text and one warning names who wanted it and the member to set.
#include <string>
#include <string_view>

namespace Platform {
class Engine;
}

namespace UI::StoreLinks {

/// The store page this build opens: the web link (the desktop build has no store app).
std::string StorePage(Platform::Engine& engine, std::string_view who);
/// The privacy-policy page.
std::string PrivacyPolicy(Platform::Engine& engine, std::string_view who);
/// Opens `url` through the device; an empty `url` opens nothing (its warning was logged already).
void Open(Platform::Engine& engine, const std::string& url);

}  // namespace UI::StoreLinks
