/*
 * The token is shared, so handles can still read `alive` after the object's memory is gone.
 */
#include "platform/Object.h"

Object::Object() : _life(std::make_shared<Life>()) {}

Object::~Object() { _life->alive = false; }

std::string Object::ToString() const { return "Object"; }
