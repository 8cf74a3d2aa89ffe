// The sprite-sheet animation: which cell each call shows, how the record
// advances, the panel's size and facing, and the GL state it leaves.
#include <climits>
#include <cmath>
#include <cstring>

#include "sorvel/sorvel.h"
#include "tests/support/rendering_test.h"

namespace sorvel::testing {
namespace {

// Holds the s and t range of the cell a call displayed; comparison is member-wise and exact.
struct Cell {
  float left, right, bottom, top;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "s " << c.left << "-" << c.right << ", t " << c.bottom << "-" << c.top;
}

// These are FX_3DANIMATION's four boolean arguments, in its order: lock, fog, light, alpha.
struct Flags {
  bool lock, fog, light, alpha;
};

class SpriteAnimation : public RenderingTest {
 protected:
  // The record persists between calls within a test, because each call reads and advances it.
  TGLFX_3DANIMATION anim_{};

  // One call with a panel of 1 x 1 at the origin; the cell it showed, read
  // from the corners' texture coordinates.
  Cell draw(std::int32_t rows, std::int32_t columns, float time) {
    look_at_eye_space(2);
    // Only rows, columns and time vary here; lock, fog, light and alpha are all off.
    const auto vertices = all_vertices(capture_feedback(
        [&] { FX_3DANIMATION(anim_, 0, 0, 0, 1, 1, rows, columns, time, false, false, false, false); }));
    EXPECT_EQ(vertices.size(), 6u);
    // The NaN start values make a corner that was never seen fail every comparison, because NaN
    // equals nothing.
    Cell cell{NAN, NAN, NAN, NAN};
    // The panel is centred at the origin, so the sign of x sends a corner's s to left or right,
    // and the sign of y sends its t to bottom or top.
    for (const FeedbackVertex& v : vertices) {
      const Vec3 at = eye_position(v);
      (at[0] < 0 ? cell.left : cell.right) = v.texture[0];
      (at[1] < 0 ? cell.bottom : cell.top) = v.texture[1];
    }
    return cell;
  }
};

TEST_F(SpriteAnimation, EightCellsAcrossShowEachForNineCalls) {
  for (int call = 0; call < 72; ++call) {
    // Eight cells shown nine calls each make 72 calls, and call / 9 picks the cell. For example,
    // calls 1 to 9 show s 0 to 0.125, and calls 10 to 18 show 0.125 to 0.25.
    const float k = static_cast<float>(call / 9);
    ASSERT_EQ(draw(8, 1, 0.125f), (Cell{k / 8, (k + 1) / 8, 0, 1})) << "call " << call + 1;
    if (call == 0) {
      EXPECT_EQ(anim_.ROWS, 8);
      EXPECT_EQ(anim_.COLUMNS, 1);
    }
    // The ninth call still drew the first cell, yet the record afterwards holds the next offset,
    // 0.125. So the advance comes after the drawing.
    if (call == 8) {
      EXPECT_EQ(anim_.V.X, 0.125f);
      EXPECT_EQ(anim_.POS, 0.0f);
    }
    EXPECT_EQ(anim_.V.Y, 0.0f);  // with one cell down, reset at every advance
  }
  // The 72 calls make eight advances, which wraps the offset back to 0.
  EXPECT_EQ(anim_.V.X, 0.0f);
  EXPECT_EQ(anim_.POS, 0.0f);
}

TEST_F(SpriteAnimation, TwoByTwoGoesDownEachStripThenAcross) {
  // The four quarters are visited going down the left strip first, then the right. The fifth call
  // is back at the first cell.
  const Cell expected[] = {
      {0, 0.5f, 0.5f, 1}, {0, 0.5f, 0, 0.5f}, {0.5f, 1, 0.5f, 1}, {0.5f, 1, 0, 0.5f}, {0, 0.5f, 0.5f, 1}};
  for (const Cell& cell : expected) EXPECT_EQ(draw(2, 2, 2), cell);
}

TEST_F(SpriteAnimation, TimeZeroNeverAdvances) {
  for (int call = 0; call < 20; ++call) ASSERT_EQ(draw(8, 1, 0), (Cell{0, 0.125f, 0, 1}));
  EXPECT_EQ(anim_.POS, 0.0f);
}

// The offsets add up in 32-bit floats: for some counts the sum after n
// steps is still just below 1, and one more step, just past the sheet's
// edge, comes before the wrap.
TEST_F(SpriteAnimation, WrapComesWhenTheRoundedSumReachesOne) {
  struct {
    std::int32_t cells;
    int steps;
  } const cases[] = {{1, 1}, {2, 2}, {8, 8}, {10, 10}, {11, 12}, {12, 13}, {16, 16}};
  for (const auto& c : cases) {
    for (const bool down : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.cells << (down ? " cells down a strip" : " cells across"));
      anim_ = {};
      Cell last{};
      // Calls are counted until both offsets are back at 0, which is the wrap. The cap of 100 ends
      // the loop if a count never wraps.
      int steps = 0;
      do {
        // draw(1, cells) steps down a strip and draw(cells, 1) steps across, matching the
        // two-by-two order above.
        last = down ? draw(1, c.cells, 2) : draw(c.cells, 1, 2);
        ++steps;
      } while ((anim_.V.X != 0 || anim_.V.Y != 0) && steps < 100);
      EXPECT_EQ(steps, c.steps);
      // Only the counts that take more steps than cells, 11 and 12 here, drew an extra cell.
      if (c.steps > c.cells) {
        // The extra cell lies past the edge; the repeat wrap maps it onto the start.
        EXPECT_LT(down ? last.bottom : 1 - last.right, 0);
        EXPECT_NEAR(down ? last.top : last.left, down ? 0 : 1, 1e-6f);
      }
    }
  }
}

struct PanelCase {
  const char* name;
  // The transform is applied after the eye-space view is set, so it stands for the scene's own
  // scaling and turning around the panel.
  std::function<void()> transform;
  bool lock;
  float x, sx, sy;
  Vec3 centre, half;  // in eye space
};

TEST_F(SpriteAnimation, PanelSizeAndFacing) {
  const auto scaled_and_turned = [] {
    glScalef(4, 4, 4);
    glRotatef(60, 0, 1, 0);
  };
  const auto turned = [] { glRotatef(60, 0, 1, 0); };
  const auto none = [] {};
  // Unlocked, a half-width of 2 turned 60° about y gives half extents of 2·cos 60° = 1 in x and
  // 2·sin 60° ≈ 1.73 in z.
  const float sin60 = std::sqrt(3.0f) / 2;
  // Locked, the scene's scale and turn have no effect, each half-extent is one more than its
  // argument (2 → 3, 0.5 → 1.5), and x moves a tenth (10 → 1). Unlocked, the arguments are used as
  // given.
  const PanelCase cases[] = {
      {"billboard of no size is 1 x 1", scaled_and_turned, true, 0, 0, 0, {0, 0, 0}, {1, 1, 0}},
      {"billboard adds one to each half-extent", turned, true, 0, 2, 0.5f, {0, 0, 0}, {3, 1.5f, 0}},
      {"billboard moves a tenth along the screen", turned, true, 10, 0, 0, {1, 0, 0}, {1, 1, 0}},
      {"unlocked panel turns with the scene", turned, false, 0, 2, 1, {0, 0, 0}, {1, 1, 2 * sin60}},
      {"unlocked panel moves in the scene", none, false, 1, 1, 1, {1, 0, 0}, {1, 1, 0}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    look_at_eye_space(8);
    c.transform();
    const auto triangles = capture_feedback(
        [&] { FX_3DANIMATION(anim_, c.x, 0, 0, c.sx, c.sy, 8, 1, 0.125f, c.lock, false, false, false); });
    ASSERT_EQ(triangles.size(), 2u);
    for (const FeedbackPrimitive& triangle : triangles) {
      for (const FeedbackVertex& v : triangle.vertices) {
        const Vec3 at = eye_position(v);
        // Every corner must lie at the case's half-extent from the centre on each axis, within
        // 1e-4.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::fabs(at[i] - c.centre[i]), c.half[i], 1e-4f) << i;
      }
      if (c.lock) {
        const auto& w = triangle.vertices;
        // This is twice the signed area in window coordinates; a positive value means the triangle
        // is counter-clockwise on screen.
        const float area = (w[1].window[0] - w[0].window[0]) * (w[2].window[1] - w[0].window[1]) -
                           (w[2].window[0] - w[0].window[0]) * (w[1].window[1] - w[0].window[1]);
        EXPECT_GT(area, 0) << "counter-clockwise towards the viewer";
      }
    }
  }
}

TEST_F(SpriteAnimation, StateLeftAfterEachFlagCombination) {
  // Bits 0 to 3 select lock, fog, light and alpha, covering all 16 combinations.
  for (int bits = 0; bits < 16; ++bits) {
    const Flags f{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    SCOPED_TRACE(::testing::Message() << "LOCK " << f.lock << " FOG " << f.fog << " LIGHT " << f.light << " ALPHA "
                                      << f.alpha);
    // A sprite mode left on, culling, lighting and fog off.
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);
    // An unusual blend function lets the checks below see that the call sets its own.
    glBlendFunc(GL_ZERO, GL_ONE);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    // The matrix is captured after the translation, so the check below proves the call restores
    // the caller's matrix exactly.
    const Matrix before = get_matrix(GL_MODELVIEW_MATRIX);

    FX_3DANIMATION(anim_, 0, 0, -1, 1, 1, 8, 1, 0.125f, f.lock, f.fog, f.light, f.alpha);

    expect_no_gl_error();
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    EXPECT_TRUE(enabled(GL_LIGHTING));
    EXPECT_EQ(enabled(GL_FOG), f.fog);
    // When alpha or light is set, the call ends the sprite mode: blending and alpha test go off
    // and depth writes come back on. Otherwise the state set above stays.
    const bool sprite_ended = f.alpha || f.light;
    EXPECT_EQ(enabled(GL_BLEND), !sprite_ended);
    EXPECT_EQ(enabled(GL_ALPHA_TEST), !sprite_ended);
    EXPECT_EQ(get_int(GL_DEPTH_WRITEMASK), sprite_ended ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(get_int(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(get_int(GL_BLEND_DST), GL_ONE);
    // With light, the current colour is left at the value the call sets rather than the caller's.
    EXPECT_EQ(get_floats4(GL_CURRENT_COLOR),
              f.light ? (std::array<float, 4>{256, 256, 256, 10}) : (std::array<float, 4>{0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(get_matrix(GL_MODELVIEW_MATRIX), before);
    EXPECT_EQ(get_int(GL_MODELVIEW_STACK_DEPTH), 1);
  }
}

// The panel over the whole viewport, untextured, on a dark red background,
// with lighting on (which would darken it) and a green current colour.
TEST_F(SpriteAnimation, PanelIsUnlitAndFollowsItsFlags) {
  struct {
    const char* name;
    Flags flags;
    bool fog_before;
    std::array<std::uint8_t, 3> rgb;
    float depth;
  } const cases[] = {
      {"unlit, in the current colour", {false, false, false, false}, false, {0, 128, 0}, 0.75f},
      {"full brightness", {false, false, true, false}, false, {255, 255, 255}, 0.75f},
      {"added by alpha, no depth written", {false, false, false, true}, false, {64, 128, 0}, 1.0f},
      {"bright and added", {false, false, true, true}, false, {255, 255, 255}, 1.0f},
      {"fog suspended", {false, true, false, false}, true, {0, 128, 0}, 0.75f},
      {"fog not suspended", {false, false, false, false}, true, {0, 0, 255}, 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    look_at_eye_space(1);
    // The background's red of 0.25 shows as 64 of 255 wherever the panel is added onto it; in the
    // alpha case that gives 0 + 64 red and 128 + 0 green.
    glClearColor(0.25f, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    const GLfloat blue[4] = {0, 0, 1, 1};
    glFogfv(GL_FOG_COLOR, blue);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 0.1f);  // the panel, half a unit away, is wholly fogged
    if (c.fog_before) glEnable(GL_FOG);
    glColor4f(0, 0.5f, 0, 1);
    const Flags& f = c.flags;
    FX_3DANIMATION(anim_, 0, 0, -0.5f, 1, 1, 8, 1, 0.125f, f.lock, f.fog, f.light, f.alpha);
    // Fog and blending are turned off after the call so that state it leaves cannot carry into the
    // next case.
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    const auto pixel = read_pixel(256, 256);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], c.rgb[i], 1) << "channel " << i;
    // A depth of 1.0 is the cleared value, which shows that the alpha cases write no depth.
    EXPECT_NEAR(read_depth(256, 256), c.depth, 1e-6f);
  }
}

// A sheet without cells draws nothing and changes nothing.
TEST_F(SpriteAnimation, GridWithoutCellsIsIgnored) {
  struct {
    std::int32_t rows, columns;
  } const cases[] = {{0, 1}, {1, 0}, {-3, 2}, {INT_MIN, 5}, {0, 0}};
  look_at_eye_space(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
    // A nonzero record lets an ignored call be told apart from one that resets it, and memcmp
    // checks every byte of it.
    anim_ = {7, 9, {0.5f, 0.25f, 0.75f}, 0.5f};
    const TGLFX_3DANIMATION before = anim_;
    const auto primitives = capture_feedback(
        [&] { FX_3DANIMATION(anim_, 0, 0, 0, 1, 1, c.rows, c.columns, 0.125f, true, true, true, true); });
    EXPECT_TRUE(primitives.empty());
    EXPECT_EQ(std::memcmp(&anim_, &before, sizeof anim_), 0);
    // Culling, lighting and the current colour stay as they were, whereas any call that draws
    // turns culling and lighting on.
    EXPECT_FALSE(enabled(GL_CULL_FACE));
    EXPECT_FALSE(enabled(GL_LIGHTING));
    EXPECT_EQ(get_floats4(GL_CURRENT_COLOR), (std::array<float, 4>{1, 1, 1, 1}));
    expect_no_gl_error();
  }
}

}  // namespace
}  // namespace sorvel::testing
