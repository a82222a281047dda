#pragma once
// A line or block of text drawn in the widget's rectangle (the window lays glyphs out; headless the
// string is what tests read).
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace Platform {

class Text : public Graphic {
    GA_COMPONENT(Text, Graphic)
public:
    static void Describe(TypeBuilder<Text>& t);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// Glyph height in canvas units.
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }

private:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace Platform
