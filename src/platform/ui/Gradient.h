// A colour ramp over 0..1 made of colour keys, evaluated by linear blending.
#pragma once
#include <algorithm>
#include <vector>
#include <glm/glm.hpp>

class Gradient {
public:
    struct Key {
        float time;
        glm::vec4 color;
    };

    Gradient() = default;
    Gradient(std::vector<Key> keys) : _keys(std::move(keys)) {
        std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }

    const std::vector<Key>& keys() const { return _keys; }

    // White without keys; the end keys hold beyond their times.
    glm::vec4 Evaluate(float t) const {
        if (_keys.empty()) return {1, 1, 1, 1};
        if (t <= _keys.front().time) return _keys.front().color;
        if (t >= _keys.back().time) return _keys.back().color;
        for (std::size_t i = 1; i < _keys.size(); ++i) {
            const Key& a = _keys[i - 1];
            const Key& b = _keys[i];
            if (t <= b.time) {
                const float span = b.time - a.time;
                const float u = span > 0 ? (t - a.time) / span : 1.0f;
                return glm::mix(a.color, b.color, u);
            }
        }
        return _keys.back().color;
    }

private:
    std::vector<Key> _keys;
};
