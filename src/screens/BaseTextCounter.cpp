#include "screens/BaseTextCounter.h"
#include <climits>
#include "core/Extansions.h"
#include "platform/tween/Tweens.h"

BaseTextCounter::~BaseTextCounter() { textTween.Kill(); }

std::string BaseTextCounter::TextFormat(long long n) {
    if (n >= 0) return Extansions::ToFormatString(n);
    // The most negative number has no positive twin; the formatter writes its sign itself.
    if (n == LLONG_MIN) return Extansions::ToFormatString(n);
    // Appended rather than prefixed: GCC's -Wrestrict misreads the inlined insert at the front.
    std::string out = "-";
    out += Extansions::ToFormatString(-n);
    return out;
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
