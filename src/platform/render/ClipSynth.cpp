/*
 * Turns a clip name into mono samples by arithmetic alone. Make lowercases the name, lets
 * CharacterOf pick a recipe from the words in it, and takes a pitch factor and a noise seed from
 * Hash of the same text. One loop then computes the samples in order, because oscillator phase,
 * low-pass and noise carry state from one sample to the next. That state is local to the call, so
 * equal arguments give equal clips.
 */
#include "platform/render/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace Platform {

namespace {
constexpr float twoPi = 6.28318530718f;

enum class Character { Shot, Hit, Pickup, Click, Blast, Fall, Rise, Music, Beep };

// The first matching group wins and a word matches anywhere in the name, so the order of the tests
// matters: "grenade_shot" is a Blast, "gunshot_hit" a Shot. Expects lowercase text; a name with no
// known word becomes a Beep.
Character CharacterOf(const std::string& lower) {
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("music") || has("theme") || has("loop") || has("ambient"))
        return Character::Music;
    if (has("explo") || has("blast") || has("grenade") || has("nuke") || has("bomb"))
        return Character::Blast;
    if (has("shot") || has("shoot") || has("fire") || has("gun") || has("bullet"))
        return Character::Shot;
    if (has("hit") || has("damage") || has("hurt") || has("punch"))
        return Character::Hit;
    if (has("coin") || has("pick") || has("collect") || has("gem") || has("power"))
        return Character::Pickup;
    if (has("click") || has("button") || has("ui") || has("tap") || has("select"))
        return Character::Click;
    if (has("death") || has("die") || has("dead") || has("lose") || has("fail"))
        return Character::Fall;
    if (has("win") || has("level") || has("complete") || has("upgrade") || has("reward"))
        return Character::Rise;
    return Character::Beep;
}

// FNV-1a, relying on unsigned wraparound. The cast gives bytes above 127 the same hash whether
// char is signed or not.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// A small deterministic noise source: the same clip sounds the same on every run.
class Noise {
public:
    // A xorshift generator never leaves a state of zero; setting the lowest bit rules that state
    // out.
    explicit Noise(std::uint32_t seed) : state(seed | 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Scales the low 24 bits to -1 up to just under 1: 0 gives -1, 0x800000 gives 0.
        return static_cast<float>(state & 0xFFFFFF) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state;
};
}  // namespace

std::vector<float> ClipSynth::Make(std::string_view name, float seconds, int sampleRate) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const Character character = CharacterOf(lower);
    const std::uint32_t h = Hash(lower);
    // A remainder of 0 gives 0.85, 500 gives 1.0 and 999 just under 1.15.
    const float vary = 0.85f + 0.3f * static_cast<float>(h % 1000) / 1000.0f;  // pitch spread per name
    const float length = std::clamp(seconds, 0.01f, 30.0f);
    const auto count = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
    std::vector<float> out(count, 0.0f);
    Noise noise(h);
    float phase = 0, low = 0;
    const float rate = static_cast<float>(sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float f = t / length;  // 0..1 through the clip
        float s = 0;
        switch (character) {
            case Character::Shot: {
                // A crack of noise over a quickly falling tone.
                const float env = std::exp(-t * 40.0f);
                // Adding up phase steps keeps the wave unbroken while the pitch slides, here from
                // 420 Hz towards 168 Hz when vary is 1.
                phase += twoPi * (420.0f * vary * (1.0f - 0.6f * f)) / rate;
                s = env * (0.6f * noise.Next() + 0.5f * std::sin(phase));
                break;
            }
            case Character::Hit: {
                phase += twoPi * (140.0f * vary * (1.0f - 0.5f * f)) / rate;
                // A one-pole low-pass: low moves 15% of the way to fresh noise per sample, so its
                // tone depends on sampleRate.
                low += (noise.Next() - low) * 0.15f;
                s = std::exp(-t * 25.0f) * (0.8f * std::sin(phase) + 0.6f * low);
                break;
            }
            case Character::Pickup: {
                // Two rising notes, a fifth apart.
                const float note = f < 0.4f ? 988.0f : 1480.0f;
                phase += twoPi * note * vary / rate;
                // The fmod restarts the decay where the note changes, so the upper note is struck
                // afresh. In a 1 s clip that is at 0.4 s, and once more at 0.8 s.
                s = 0.5f * std::sin(phase) * std::exp(-std::fmod(t, length * 0.4f) * 12.0f);
                break;
            }
            case Character::Click: {
                phase += twoPi * 1800.0f * vary / rate;
                s = 0.5f * std::sin(phase) * std::exp(-t * 120.0f);
                break;
            }
            case Character::Blast: {
                // Noise through a low-pass that closes as the boom dies away.
                low += (noise.Next() - low) * (0.25f - 0.2f * f);
                // Dividing by length makes the decay fit the clip: it ends near exp(-3.5), about
                // 3%, for a short or a long one.
                s = 1.4f * low * std::exp(-t * 3.5f / length);
                break;
            }
            case Character::Fall: {
                phase += twoPi * (600.0f * vary * (1.0f - 0.7f * f)) / rate;
                // The sign of the sine makes a square wave, peaking at 0.225 and fading linearly
                // to nothing.
                s = 0.45f * (std::sin(phase) > 0 ? 1.0f : -1.0f) * (1.0f - f) * 0.5f;
                break;
            }
            case Character::Rise: {
                // An arpeggio up a major chord.
                static const float steps[] = {1.0f, 1.26f, 1.5f, 2.0f};
                // The min keeps the index inside the table should rounding bring f up to 1.
                const int step = std::min(3, static_cast<int>(f * 4.0f));
                phase += twoPi * 523.0f * vary * steps[step] / rate;
                s = 0.4f * std::sin(phase) * (1.0f - 0.5f * f);
                break;
            }
            case Character::Music: {
                // A soft four-bar figure of thirds for a looping music source.
                static const float roots[] = {220.0f, 174.6f, 196.0f, 164.8f};
                const int bar = static_cast<int>(f * 4.0f) % 4;
                const float root = roots[bar] * vary;
                // Beats run at four per second whatever the length, while bars are quarters of the
                // clip: 8 s gives 2 s bars of eight beats.
                const float beat = std::fmod(t * 4.0f, 1.0f);
                s = 0.12f * (std::sin(twoPi * root * t) + 0.6f * std::sin(twoPi * root * 1.25f * t)) *
                    (0.6f + 0.4f * std::exp(-beat * 6.0f));
                break;
            }
            case Character::Beep: {
                phase += twoPi * 660.0f * vary / rate;
                s = 0.35f * std::sin(phase);
                break;
            }
        }
        // Short fades at both ends keep clips (and music loops) from clicking.
        const float fadeIn = std::min(1.0f, t * 2000.0f);
        // The fade-in lasts 0.5 ms and the fade-out 5 ms, so both fit in the shortest clip of 10
        // ms.
        const float fadeOut = std::min(1.0f, (length - t) * 200.0f);
        s *= fadeIn * fadeOut;
        // Some recipes can pass full scale, such as Shot with 0.6 + 0.5 = 1.1.
        out[i] = std::clamp(s, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace Platform
