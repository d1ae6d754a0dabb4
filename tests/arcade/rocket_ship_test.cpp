/*
 * Tests how a RocketShip turns, gathers speed under thrust, fires and redraws itself. The motion
 * tests step the ship with Advance and read back its velocity or position, using ShipProbe to
 * reach the heading and the thrust periods. The drawing tests put the ship on a LineLedger, which
 * tracks the lines still on the display, and check that each erase matches an earlier draw. The
 * last test repeats this on a simulated screen, pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <velmora/testing.h>

#include "captured_output.h"
#include "kit_fixtures.h"
#include <sprites/rocket.h>

namespace {

// Lets the tests read the thrust periods.
class ShipProbe : public RocketShip {
 public:
  using RocketShip::RocketShip;
  // The index is a heading and must lie below the number of directions the ship was built with.
  int period_x(int d) const { return x_vel[d]; }
  int period_y(int d) const { return y_vel[d]; }
  int heading() const { return direction; }
};

// A ship at rest at (100, 100) on the whole display, hidden unless asked.
ShipProbe* new_ship(Display* display, int directions, boolean visible = 0) {
  // The caller owns the ship, and the display must outlive it. The zeros are the velocity and the
  // lower bounds; -1, -1 sets the upper bounds to the display's last column and row, (639,479)
  // here.
  return new ShipProbe(directions, display, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, visible);
}

// Thrust periods of one heading: the size tells how many steps lie between changes of that
// velocity, the sign which way it changes. Heading 0 has x 32767 and y -1, so vy drops by one each
// step while vx stays 0 for tens of thousands of steps.
struct Period {
  int direction, x, y;
};

TEST(RocketShip, SixteenDirectionsHaveTheirPeriods) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  // Headings run clockwise from nose up at 0: 4 points right, 8 down and 12 left.
  const Period periods[] = {
      {0, 32767, -1}, {1, 2, -1},  {2, 1, -1},      {3, 1, -2},   {4, 1, 32767}, {5, 1, 2},
      {6, 1, 1},      {7, 2, 1},   {8, 32767, 1},   {9, -2, 1},   {10, -1, 1},   {11, -1, 2},
      {12, -1, 32767}, {13, -1, -2}, {14, -1, -1},  {15, -2, -1},
  };
  for (const Period& p : periods) {
    EXPECT_EQ(ship->period_x(p.direction), p.x) << p.direction;
    EXPECT_EQ(ship->period_y(p.direction), p.y) << p.direction;
  }
}

// Velocities after each of the first steps of thrust.
std::vector<std::pair<int, int>> thrust(ShipProbe& ship, int steps) {
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < steps; ++i) {
    ship.Advance();
    // Entry i holds the velocity after step i + 1.
    seen.push_back({ship.Vx(), ship.Vy()});
  }
  return seen;
}

TEST(RocketShip, ThrustNoseUpStopsAtTheLimit) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  ship->Thrust(1);
  const auto seen = thrust(*ship, 32766);
  for (int i = 0; i < 30; ++i) {
    // The speed climbs by one a step, (0,-1) after the first and (0,-20) after the twentieth, and
    // then holds at the limit of 20.
    EXPECT_EQ(seen[i], std::make_pair(0, -std::min(i + 1, 20))) << "step " << i + 1;
  }
  // At the 32766th step both axes are due, and the step is dropped whole.
  EXPECT_EQ(seen[32764], std::make_pair(0, -20));
  // Vy would go to -21, past the limit, so the change of vx to 1 is refused along with it.
  EXPECT_EQ(seen[32765], std::make_pair(0, -20));
}

TEST(RocketShip, EveryAxisStepsWhenTheThrustCountComesRound) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  ship->Thrust(1);
  thrust(*ship, 32765);
  // Clearing the velocity leaves the thrust count alone. The next step is again the 32766th, but
  // now from rest, so both changes stay within the limit and are applied.
  ship->Direction(0, 0);
  ship->Advance();
  EXPECT_EQ(ship->Vx(), 1);
  EXPECT_EQ(ship->Vy(), -1);
  ship->Advance();  // the count starts again from 1
  EXPECT_EQ(ship->Vx(), 1);
  EXPECT_EQ(ship->Vy(), -2);
}

TEST(RocketShip, DiagonalThrustChangesBothAxesEveryStep) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  // Two turns of the sixteen make an eighth of a circle, heading 2, whose periods are 1 and -1.
  ship->Right();
  ship->Right();
  ship->Thrust(1);
  const auto seen = thrust(*ship, 25);
  for (int i = 0; i < 25; ++i) {
    const int v = std::min(i + 1, 20);
    EXPECT_EQ(seen[i], std::make_pair(v, -v)) << "step " << i + 1;
  }
}

TEST(RocketShip, ThrustNeverChangesAVelocityBeyondTheLimit) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  // Vx starts at 25, above the limit of 20. Nose up, thrust would change vy alone, yet the limit
  // covers both axes together, so vy stays 0 as well.
  ship->Direction(25, 0);
  ship->Thrust(1);
  for (const auto& v : thrust(*ship, 100)) EXPECT_EQ(v, std::make_pair(25, 0));
}

TEST(RocketShip, WithoutThrustTheShipCoasts) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  ship->Direction(3, -2);
  ship->Advance();
  ship->Advance();
  // Two steps of (3,-2) from (100,100) give (106,96).
  EXPECT_EQ(ship->X(), 106);
  EXPECT_EQ(ship->Y(), 96);
  EXPECT_EQ(ship->Vx(), 3);
}

TEST(RocketShip, ShipAtRestStillMeetsTheEdges) {
  LineRecorder display;
  // At x = 5 the ship's radius of 10 reaches over the left bound, so one Advance must hide it even
  // though its velocity is zero.
  ShipProbe ship(8, &display, 5, 100, 0, 0, 0, 0, -1, -1, Edge_Vanish, 1);
  auto shown = capture_output([&] {
    ship.Advance();
    ship.Print(nullptr);
  });
  EXPECT_NE(shown.out.find("        Visible: No\n"), std::string::npos);
}

TEST(RocketShip, TurningWrapsRound) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  ship->Left();
  EXPECT_EQ(ship->heading(), 15);
  ship->Right();
  EXPECT_EQ(ship->heading(), 0);
  // With a single direction both turns wrap back to heading 0.
  std::unique_ptr<ShipProbe> single(new_ship(&display, 1));
  single->Left();
  EXPECT_EQ(single->heading(), 0);
  single->Right();
  EXPECT_EQ(single->heading(), 0);
}

struct FireCase {
  int rights;
  int x, y, vx, vy;
};

TEST(RocketShip, FirePutsTheShotAtTheNose) {
  Display display("plain", 640, 480);
  std::vector<std::string> log;
  LoggingVisual bullet(1, &log, "shot");
  // The shot starts 10 away from the ship's centre on each axis the nose points along, and its
  // speed applies to each such axis in full: heading 2 gives (110,90) with velocity (5,-5).
  const FireCase cases[] = {
      {0, 100, 90, 0, -5},
      {2, 110, 90, 5, -5},
      {4, 110, 100, 5, 0},
      {8, 100, 110, 0, 5},
      {12, 90, 100, -5, 0},
  };
  for (const FireCase& c : cases) {
    std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
    for (int i = 0; i < c.rights; ++i) ship->Right();
    Sprite shot(&display, &bullet, 0, 0, 0, 0, 0, 0, -1, -1, Edge_Wrap, 1);
    // Building the visible shot already logged a draw at (0,0). Clearing the log leaves just what
    // Fire does: erase at the old place, draw at the nose.
    log.clear();
    ship->Fire(&shot, 5);
    EXPECT_EQ(shot.X(), c.x) << c.rights;
    EXPECT_EQ(shot.Y(), c.y) << c.rights;
    EXPECT_EQ(shot.Vx(), c.vx) << c.rights;
    EXPECT_EQ(shot.Vy(), c.vy) << c.rights;
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(log, (std::vector<std::string>{"shotV 0,0", "shotA " + at}));
  }
}

TEST(RocketShip, FireAddsTheShipsOwnVelocity) {
  Display display("plain", 640, 480);
  std::vector<std::string> log;
  LoggingVisual bullet(1, &log);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  ship->Direction(3, 4);
  Sprite shot(&display, &bullet, 0, 0, 0, 0, 0, 0, -1, -1, Edge_Wrap, 0);
  ship->Fire(&shot, 7);
  // Nose up, a speed of 7 is (0,-7); adding the ship's (3,4) gives (3,-3).
  EXPECT_EQ(shot.Vx(), 3);
  EXPECT_EQ(shot.Vy(), -3);
}

TEST(RocketShip, PrintOfANewShip) {
  Display display("plain", 640, 480);
  std::unique_ptr<ShipProbe> ship(new_ship(&display, 16));
  auto shown = capture_output([&] { ship->Print("ship"); });
  EXPECT_EQ(shown.out,
            "ship\n"
            "Rocketship: Image name = Rocket\n"
            "        Number of directions = 16\n"
            "        location = (100,100), velocity = (0,0)\n"
            "        Range = (0,0) to (639,479)\n"
            "        Behavior at edge: Wrap around\n"
            "        Visible: No\n"
            "        Flame is off\n");
  ship->Thrust(1);
  EXPECT_NE(capture_output([&] { ship->Print(nullptr); }).out.find("        Flame is on\n"),
            std::string::npos);
}

// Keeps the lines currently on the display: drawn in a colour they are added,
// drawn in colour 0 they are taken away. Erasing a line that is not there is
// noted as a fault.
class LineLedger : public Display {
 public:
  LineLedger() : Display("ledger", 640, 480) {}
  void Draw_Line(int x1, int y1, int x2, int y2, int color) override {
    // Lines match by their end points in order, so an erase must repeat the coordinates exactly as
    // they were drawn.
    const auto key = std::make_tuple(x1, y1, x2, y2);
    if (color != 0) {
      // A count is kept because two shapes may draw the same line; it then takes two erases to
      // remove it.
      ++on_screen[key];
    } else if (on_screen[key] == 0) {
      ++stray_erases;
    } else if (--on_screen[key] == 0) {
      on_screen.erase(key);
    }
  }
  int lines() const {
    int total = 0;
    for (const auto& [key, count] : on_screen) total += count;
    return total;
  }
  // Whether every line lies within reach of (x, y).
  bool all_near(int x, int y, int reach) const {
    // The distance is measured per axis, so the reach describes a square around (x, y), not a
    // circle.
    for (const auto& [key, count] : on_screen) {
      const auto [x1, y1, x2, y2] = key;
      for (int px : {x1, x2}) {
        if (std::abs(px - x) > reach) return false;
      }
      for (int py : {y1, y2}) {
        if (std::abs(py - y) > reach) return false;
      }
    }
    return true;
  }
  std::map<std::tuple<int, int, int, int>, int> on_screen;
  int stray_erases = 0;
};

TEST(RocketShip, EveryOperationErasesExactlyWhatTheShipDrew) {
  // The fixed seed makes the sequence repeatable, so the run and step named in a failure can be
  // reached again.
  std::mt19937 random(11);
  for (int run = 0; run < 20; ++run) {
    LineLedger ledger;
    std::unique_ptr<ShipProbe> ship(new_ship(&ledger, 16, 1));
    bool flame = false;
    for (int step = 0; step < 300; ++step) {
      // Six of the nine values pick one operation each; the other three all advance the ship.
      switch (random() % 9) {
        case 0: ship->Left(); break;
        case 1: ship->Right(); break;
        case 2: flame = !flame; ship->Thrust(static_cast<boolean>(flame)); break;
        // The target lies in 20 to 619 by 20 to 459, which keeps the whole ship on the display.
        case 3: ship->Goto(static_cast<int>(random() % 600) + 20, static_cast<int>(random() % 440) + 20); break;
        case 4: ship->Hide(); break;
        case 5: ship->Show(); break;
        default: ship->Advance(); break;
      }
      ASSERT_EQ(ledger.stray_erases, 0) << "run " << run << " step " << step;
      const int lines = ledger.lines();
      // Hull and flame have four lines each: 0 is a hidden ship, 4 the hull alone, 8 the hull with
      // its flame.
      ASSERT_TRUE(lines == 0 || lines == 4 || lines == 8) << lines;
      // Corners lie at most 10 from the centre, so a line further than 11 away was left behind by
      // an earlier move.
      ASSERT_TRUE(ledger.all_near(ship->X(), ship->Y(), 11)) << "stale lines";
    }
    ship->Hide();
    EXPECT_EQ(ledger.lines(), 0);
  }
}

TEST(RocketShip, GotoAfterATurnLeavesNothingBehind) {
  LineLedger ledger;
  std::unique_ptr<ShipProbe> ship(new_ship(&ledger, 16, 1));
  ship->Thrust(1);
  ship->Advance();
  EXPECT_EQ(ledger.lines(), 8);
  ship->Left();  // the flame goes at once, the hull waits
  EXPECT_EQ(ledger.lines(), 4);
  // The hull on the display still has the heading from before the turn. Goto must erase that one
  // and draw the new one; erasing with the new heading would count as stray.
  ship->Goto(300, 200);
  EXPECT_EQ(ledger.stray_erases, 0);
  EXPECT_TRUE(ledger.all_near(300, 200, 11));
  ship->Thrust(0);
  ship->Hide();
  EXPECT_EQ(ledger.lines(), 0);
  EXPECT_EQ(ledger.stray_erases, 0);
}

TEST(RocketShip, TwoShipsEachEraseTheirOwnHull) {
  LineLedger ledger;
  std::unique_ptr<ShipProbe> a(new_ship(&ledger, 16, 1));
  ShipProbe b(16, &ledger, 400, 300, 0, 0, 0, 0, -1, -1, Edge_Wrap, 1);
  for (int i = 0; i < 10; ++i) {
    b.Right();
    // The ships turn in opposite directions, so their headings differ from the first round on. If
    // one erased with the other's hull, the ledger would count a stray erase.
    b.Advance();
    a->Advance();
    a->Left();
    ASSERT_EQ(ledger.stray_erases, 0);
    ASSERT_EQ(ledger.lines(), 8);
  }
  a->Hide();
  b.Hide();
  EXPECT_EQ(ledger.lines(), 0);
}

TEST(RocketShip, ShipOnTheScreenLeavesNoPixelWhenHidden) {
  // The library must be reset before the display is built on it.
  velmora::testing::reset({});
  Wrap_Raster_Display screen(nullptr, 0, 0);
  ShipProbe ship(16, &screen, 320, 240, 0, 0, 0, 0, -1, -1, Edge_Wrap, 1);
  std::mt19937 random(5);
  bool flame = false;
  for (int step = 0; step < 500; ++step) {
    switch (random() % 6) {
      case 0: ship.Left(); break;
      case 1: ship.Right(); break;
      case 2: flame = !flame; ship.Thrust(static_cast<boolean>(flame)); break;
      default: ship.Advance(); break;
    }
  }
  ship.Hide();
  for (auto pixel : velmora::testing::page_pixels(0)) ASSERT_EQ(pixel, 0);
}

}  // namespace
