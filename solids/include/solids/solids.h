// The solid-model kit: vectors, matrices, polygons and solids.
#pragma once

#include <solids/matrix4.h>
#include <solids/object3d.h>
#include <solids/point3d.h>
#include <solids/polygon3d.h>
#include <solids/solid.h>
#include <solids/vector4.h>
#include <solids/vector_operations.h>
