#include <cstdint>

#include "rock_field.h"

namespace {

// Bounces counted modulo 9 over the whole run: every ninth sends the small
// rock off at random, which frees it from between two rocks it would
// otherwise bounce between forever.
std::int16_t bounce_count = 0;

Visual* shape_of(Rock_Size size) {
  switch (size) {
    case Size_Big: return Bigs;
    case Size_Medium: return Meds;
    default: return Smalls;
  }
}

void give_random_velocity(Sprite* rock) {
  const int vy = randv();
  const int vx = randv();
  rock->Direction(vx, vy);
}

// Mass stays: 1 + 1 = 2, 2 + 2 = 4.
void count_merge(Rock_Size grown) {
  if (grown == Size_Medium) {
    num_small = static_cast<std::int16_t>(num_small - 2);
    num_med = static_cast<std::int16_t>(num_med + 1);
  } else {
    num_med = static_cast<std::int16_t>(num_med - 2);
    num_big = static_cast<std::int16_t>(num_big + 1);
  }
}

// Mass stays: 2 = 1 + 1, 4 = 2 + 2.
void count_split(Rock_Size smaller) {
  if (smaller == Size_Small) {
    num_med = static_cast<std::int16_t>(num_med - 1);
    num_small = static_cast<std::int16_t>(num_small + 2);
  } else {
    num_big = static_cast<std::int16_t>(num_big - 1);
    num_med = static_cast<std::int16_t>(num_med + 2);
  }
}

// Rock a grows by one size and flies off at random; rock b goes.
void merge(int a, int b, Rock_Size grown) {
  Sprite* A = rocks[a].sprite;
  Sprite* B = rocks[b].sprite;
  rocks[a].size = grown;
  A->Become(shape_of(grown));
  give_random_velocity(A);
  B->Hide();
  count_merge(grown);
  delete_rock(B);
  const int last = num_total - 1;
  if (b != last) rocks[b] = rocks[last];
  num_total = static_cast<std::int16_t>(num_total - 1);
}

// Rock s splits in two of the next smaller size; rock k, the big one that
// stays, joins them, and the three fly apart a quarter turn from each other.
void split(int a, int b, int s, int k, Rock_Size smaller) {
  Sprite* A = rocks[a].sprite;
  Sprite* B = rocks[b].sprite;
  Sprite* S = rocks[s].sprite;
  Sprite* K = rocks[k].sprite;
  const int vy = randv();
  const int vx = randv();
  Sprite* N = new_rock(shape_of(smaller), S->X(), S->Y(), vx, vy);
  rocks[num_total] = Rock_Entry{N, smaller};
  num_total = static_cast<std::int16_t>(num_total + 1);

  K->Goto(S->X(), S->Y());
  K->Direction(-N->Vy(), N->Vx());
  rocks[s].size = smaller;
  S->Become(shape_of(smaller));
  S->Direction(-N->Vx(), -N->Vy());
  count_split(smaller);

  while (A->Touching(N) || B->Touching(N) || A->Touching(B)) {
    A->Advance();
    B->Advance();
    N->Advance();
  }
}

// The smaller rock b turns back (at random every ninth time) and moves
// until it is clear of a, which keeps its course.
void bounce(int a, int b) {
  Sprite* A = rocks[a].sprite;
  Sprite* B = rocks[b].sprite;
  bounce_count = static_cast<std::int16_t>((bounce_count + 1) % 9);
  if (bounce_count != 0) {
    B->Direction(-B->Vx(), -B->Vy());
  } else {
    give_random_velocity(B);
  }
  while (A->Touching(B)) B->Advance();
}

}  // namespace

void collide(int a, int b) {
  const Rock_Size size_a = rocks[a].size;
  const Rock_Size size_b = rocks[b].size;
  if (size_a == Size_Small && size_b == Size_Small) {
    merge(a, b, Size_Medium);
  } else if (size_a == Size_Medium && size_b == Size_Medium) {
    merge(a, b, Size_Big);
  } else if (size_a == Size_Big && size_b == Size_Medium) {
    split(a, b, b, a, Size_Small);
  } else if (size_a == Size_Big && size_b == Size_Big) {
    split(a, b, a, b, Size_Medium);
  } else {
    bounce(a, b);
  }
}

void check_collisions() {
  int found = 1;
  while (found != 0) {
    found = 0;
    for (int i = 0; i < num_total - 1 && found == 0; ++i) {
      for (int j = i + 1; j < num_total && found == 0; ++j) {
        found = rocks[i].sprite->Touching(rocks[j].sprite);
        if (found == 1) {
          if (rocks[i].size < rocks[j].size) {
            collide(j, i);
          } else {
            collide(i, j);
          }
        }
      }
    }
  }
}

void restart_bounce_count() { bounce_count = 0; }
