// Where agents may walk: answers path queries. Until a baked mesh is installed, paths are straight lines.
#pragma once
#include <functional>
#include <vector>
#include <glm/glm.hpp>

class NavMesh {
public:
    // Fills corners (start excluded, end included); false when there is no way there.
    using Pathfinder = std::function<bool(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners)>;

    static void SetPathfinder(Pathfinder finder) { Finder() = std::move(finder); }
    static void ResetPathfinder() { Finder() = nullptr; }
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
        corners.clear();
        if (Finder()) return Finder()(from, to, corners);
        corners.push_back(to);
        return true;
    }

private:
    static Pathfinder& Finder() {
        static Pathfinder f;
        return f;
    }
};
