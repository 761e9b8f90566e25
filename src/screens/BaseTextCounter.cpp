#include "screens/BaseTextCounter.h"
#include <cstdlib>
#include "platform/tween/Tweens.h"

namespace {

// Digits grouped by threes from the right with one blank between groups.
std::string GroupDigits(unsigned long long n) {
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

BaseTextCounter::~BaseTextCounter() { textTween.Kill(); }

std::string BaseTextCounter::TextFormat(long long n) {
    // Through unsigned so the most negative number keeps its digits.
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    return (n < 0 ? "-" : "") + GroupDigits(magnitude);
}

void BaseTextCounter::Init(int startMoney, float changeTextTime) {
    _lastMoneyValue = startMoney;
    _changeTextTime = changeTextTime;
    ForceChangeTextValue(startMoney);
    OnInit();
}

void BaseTextCounter::ForceChangeTextValue(int newValue) {
    textTween.Kill();
    SetText(TextFormat(newValue));
}

void BaseTextCounter::ChangeTextValue(int newValue) { ChangeTextValue(newValue, _changeTextTime); }

void BaseTextCounter::ChangeTextValue(int newValue, float time) {
    textTween.Kill();
    textTween = Tweens::To([this] { return _lastMoneyValue; },
                           [this](int v) {
                               _lastMoneyValue = v;
                               SetText(TextFormat(v));
                           },
                           newValue, time);
}
