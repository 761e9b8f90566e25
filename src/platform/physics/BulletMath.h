// Vectors and rotations between the game's maths and Bullet's, for the physics implementation.
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

inline btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
