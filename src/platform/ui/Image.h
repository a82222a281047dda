#pragma once
// A picture: a sprite by name (the window resolves names; an empty name draws a plain rectangle in
// the colour), optionally filled only in part, as cool-down masks and progress bars are.
#include <string>

#include "platform/ui/Graphic.h"

namespace Platform {

class Image : public Graphic {
    GA_COMPONENT(Image, Graphic)
public:
    enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    static void Describe(TypeBuilder<Image>& t);

    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }
    ImageType GetImageType() const { return type; }
    void SetImageType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    /// Which edge or corner filling starts from: 0 left/bottom (radial: bottom), counting clockwise.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    /// 0..1; only Filled images show it. Values outside are clamped.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);

private:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
};

}  // namespace Platform

GA_ENUM_NAMES(Platform::Image::ImageType, {"Simple", Platform::Image::ImageType::Simple},
              {"Sliced", Platform::Image::ImageType::Sliced}, {"Tiled", Platform::Image::ImageType::Tiled},
              {"Filled", Platform::Image::ImageType::Filled})
GA_ENUM_NAMES(Platform::Image::FillMethod, {"Horizontal", Platform::Image::FillMethod::Horizontal},
              {"Vertical", Platform::Image::FillMethod::Vertical},
              {"Radial90", Platform::Image::FillMethod::Radial90},
              {"Radial180", Platform::Image::FillMethod::Radial180},
              {"Radial360", Platform::Image::FillMethod::Radial360})
