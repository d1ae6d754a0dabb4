// The catalogue of outline shapes: rocks, ships, the shot, the rocket hull
// and its flame. Each shape owns the Points of its outline.
#pragma once

#include <sprites/visuals.h>

class Big_Rock : public Vector_Shape {
 public:
  explicit Big_Rock(int color);  // "BIG_Rock", radius 20, an octagon
  ~Big_Rock() override;
  void print(const char* title) override;
};

class Med_Rock : public Vector_Shape {
 public:
  explicit Med_Rock(int color);  // "MED_Rock", radius 10, an octagon
  ~Med_Rock() override;
  void print(const char* title) override;
};

class Small_Rock : public Vector_Shape {
 public:
  explicit Small_Rock(int color);  // "SMALL_Rock", radius 5, an octagon
  ~Small_Rock() override;
  void print(const char* title) override;
};

class Big_Ship : public Vector_Shape {
 public:
  explicit Big_Ship(int color);  // "BIG_Ship", radius 12, ten points
  ~Big_Ship() override;
  void print(const char* title) override;
};

class Small_Ship : public Vector_Shape {
 public:
  explicit Small_Ship(int color);  // also "BIG_Ship", radius 6, ten points
  ~Small_Ship() override;
  void print(const char* title) override;
};

class Shot : public Vector_Shape {
 public:
  explicit Shot(int color);  // "Shot", radius 1, a small diamond
  ~Shot() override;
  void print(const char* title) override;
};

// The rocket hull, nose up at angle 0, turned clockwise by angle radians.
class Rocket : public Vector_Shape {
 public:
  Rocket(float angle, int color);  // "Rocket", radius 10
  ~Rocket() override;
  void print(const char* title) override;
};

// The thrust flame below the hull, turned like the Rocket of the same angle.
class Rocket_Flame : public Vector_Shape {
 public:
  Rocket_Flame(float angle, int color);  // "Rocket_Flame", radius 10
  ~Rocket_Flame() override;
  void print(const char* title) override;
};
