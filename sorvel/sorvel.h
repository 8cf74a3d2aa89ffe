/// \file sorvel.h
/// \brief Sorvel: a small windowing and rendering library for OpenGL 1.1 programs.
///
/// One OpenGL window per process, a window procedure that keeps keyboard and
/// mouse state, a non-blocking message pump, projection, light and
/// render-state helpers, a mouse camera, normals and textured boxes, a
/// sprite-sheet animation, and two numbered texture tables (BMP and TGA).
///
/// The library is procedural: every global below is public state that the
/// program reads and writes directly. Everything runs on one thread, the one
/// that created the window and owns its GL context.
///
/// \par A program's shape
/// -# Optionally set #SHOWSTATUSBAR with #STATUSITEM and #MAXSTATUSITEM, or
///    #SHOWMENUBAR with its callbacks.
/// -# OGLWINDOWSETTING(): the cursor and icon.
/// -# CREATEOGLWINDOW(): the window and its GL context, current from then on.
/// -# OPENGL_INIT(), the lights (SETGLLIGHT()) and the textures
///    (TEXTURELOADID(), TEXTURELOADTGAID()): all of them need the context.
/// -# The frame loop, `do { ... } while (ACTIVE);`, each pass: SETGLMSG()
///    once, clear, set the view (`glLoadIdentity`, the program's own
///    transforms, SETGLMOUSEMOVE()), place the lights (PUTGLPOINTLIGHT()),
///    draw, `SwapBuffers(DCWINDOW)`.
/// -# DELETEOGLWINDOW().
///
/// \par Ending
/// The Escape key and the window's close box end every program that uses
/// the library: the window procedure clears #ACTIVE, the loop's current pass
/// completes and the loop ends. Escape is not recorded in #SETKEY.
///
/// \par Units
/// Angles are in degrees (RADTODEG() converts radians). Window sizes and
/// mouse positions are in pixels. Everything else is in the model-view
/// units of the program's scene.
///
/// \par Failures
/// - A failure to create the window shows a box captioned "Error" and ends
///   the process with exit status 0 (see CREATEOGLWINDOW()).
/// - An index outside a table's bounds stops the program with exit status
///   70 and one line on standard error, naming the routine and argument
///   (`sorvel: range check error: TEXTURELOADID: slot 600 is outside 0..500`),
///   or the table when the program indexed it directly
///   (`sorvel: range check error: SETKEY index 501 is outside 0..500`).
/// - LOADTGA() shows a message box for each file it cannot read.
/// - Everything else fails in silence: the call does nothing, or less than
///   asked. Set the environment variable `SORVEL_DEBUG=1` to have each such
///   event print one line on standard error,
///   `sorvel: ROUTINE: "FILE": REASON (error N)`.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32.h"

/// \brief Helpers behind the library's interface.
namespace sorvel {

/// \cond INTERNAL
// Stops the program: an index outside a table's bounds is a programming
// error. Prints the table, the index and the bounds on standard error.
[[noreturn]] void range_error(const char* table, long long index, long long low, long long high);
// The same for an argument of a routine: `argument` names both, as in
// "TEXTURELOADID: slot".
[[noreturn]] void argument_range_error(const char* argument, long long index, long long low, long long high);
/// \endcond

/// \brief A fixed-size table indexed from \p Low to \p High, every index checked.
///
/// The library's tables (#SETKEY, #STATUSITEM, #EDGES, #FNORMAL,
/// #TEXTUREID2, #TEXTURETGA2) are of this kind. An index outside
/// \p Low .. \p High stops the program with exit status 70 and the line
/// `sorvel: range check error: NAME index I is outside LOW..HIGH`.
template <class T, long long Low, long long High>
class CheckedTable {
 public:
  static_assert(Low <= High);
  /// \brief An all-zero table.
  /// \param name the table's name in the range message.
  constexpr explicit CheckedTable(const char* name) : name_(name), items_{} {}

  /// \brief The entry at \p index.
  /// \param index Low..High; any other value stops the program.
  /// \return the entry.
  T& operator[](long long index) {
    if (index < Low || index > High) range_error(name_, index, Low, High);
    return items_[static_cast<std::size_t>(index - Low)];
  }
  /// \brief The entry at \p index, read only.
  /// \param index Low..High; any other value stops the program.
  /// \return the entry.
  const T& operator[](long long index) const {
    if (index < Low || index > High) range_error(name_, index, Low, High);
    return items_[static_cast<std::size_t>(index - Low)];
  }
  /// \brief The entry at \p index, for a routine that takes the index as an argument.
  /// \param index Low..High; any other value stops the program.
  /// \param argument the routine and parameter that carried the index
  ///        ("TEXTURELOADID: slot"), named in the range message in place of the table.
  /// \return the entry.
  T& at(long long index, const char* argument) {
    if (index < Low || index > High) argument_range_error(argument, index, Low, High);
    return items_[static_cast<std::size_t>(index - Low)];
  }

  /// \return the lowest valid index, Low.
  static constexpr long long low() { return Low; }
  /// \return the highest valid index, High.
  static constexpr long long high() { return High; }
  /// \return the entries as one block, from index Low.
  T* data() { return items_.data(); }
  /// \return the entries as one read-only block, from index Low.
  const T* data() const { return items_.data(); }
  /// \brief Sets every entry.
  /// \param value the value every entry takes.
  void fill(const T& value) { items_.fill(value); }

 private:
  const char* name_;
  std::array<T, static_cast<std::size_t>(High - Low + 1)> items_;
};

}  // namespace sorvel

// ============================================================================
// Shared types
// ============================================================================

/// \defgroup types Shared types
/// \brief Records shared by several parts of the library.
/// @{

/// \brief Three floats: a point, a direction or a cell offset.
struct TGLVECTOR {
  float X;  ///< x component
  float Y;  ///< y component
  float Z;  ///< z component
};

/// \brief A screen or client position, in pixels.
struct TPOINT {
  std::int32_t X;  ///< pixels to the right of the origin
  std::int32_t Y;  ///< pixels below the origin
};

/// @}

// ============================================================================
// Window lifecycle
// ============================================================================

/// \defgroup window Window lifecycle
/// \brief The one OpenGL window: cursor and icon, creation, status bar,
/// menu callbacks and teardown.
///
/// Order: the status-bar and menu globals (optional), OGLWINDOWSETTING(),
/// CREATEOGLWINDOW(), the frame loop, DELETEOGLWINDOW(). One window per
/// process: a second CREATEOGLWINDOW() ends the process, even after
/// DELETEOGLWINDOW().
/// @{

/// \name Cursor kinds
/// The window's cursor, chosen with OGLWINDOWSETTING()'s \p TYPECURSOR.
/// Any other value leaves the window without a cursor of its own.
/// @{
constexpr std::int32_t ARROW = 1;         ///< the standard arrow
constexpr std::int32_t IBEAM = 2;         ///< the text cursor
constexpr std::int32_t WAIT = 3;          ///< busy
constexpr std::int32_t CROSS = 4;         ///< crosshair
constexpr std::int32_t UPARROW = 5;       ///< an arrow pointing up
constexpr std::int32_t SIZE = 6;          ///< four-headed arrow, as SIZEALL
constexpr std::int32_t FILECURSOR = 7;    ///< loaded from the file #CURSORFILE names (a .cur or .ani cursor file)
constexpr std::int32_t SIZENWSE = 8;      ///< double arrow, north-west to south-east
constexpr std::int32_t SIZENESW = 9;      ///< double arrow, north-east to south-west
constexpr std::int32_t SIZEWE = 10;       ///< double arrow, west to east
constexpr std::int32_t SIZENS = 11;       ///< double arrow, north to south
constexpr std::int32_t SIZEALL = 12;      ///< four-headed arrow
constexpr std::int32_t NOCURSOR = 13;     ///< the "not allowed" sign (a cursor is still shown)
constexpr std::int32_t HAND = 14;         ///< pointing hand
constexpr std::int32_t APPSTARTING = 15;  ///< arrow with a busy sign
constexpr std::int32_t HELP = 16;         ///< arrow with a question mark
/// @}

/// \name Icon kinds
/// The window's icon, chosen with OGLWINDOWSETTING()'s \p TYPEICON. Any
/// other value leaves the window without an icon of its own.
/// @{
constexpr std::int32_t GENERIC = 1;   ///< the system's application icon
constexpr std::int32_t FILEICON = 2;  ///< loaded from #ICONFILE, which must be a cursor file (.cur or .ani)
/// @}

/// The window, made by CREATEOGLWINDOW(); null before. Keeps its value after DELETEOGLWINDOW().
extern HWND HWINDOW;
/// The window's device context, taken once by CREATEOGLWINDOW(). Swap the
/// frame with `SwapBuffers(DCWINDOW)`.
extern HDC DCWINDOW;
/// The window's GL context, made current on the calling thread by CREATEOGLWINDOW().
extern HGLRC RCWINDOW;
/// The window's outer width in pixels, frame and caption included: the
/// width given to CREATEOGLWINDOW(), or the screen's in full screen.
/// OPENGL_INIT() and OPENGL_I2D() take it for the viewport and the aspect
/// ratio. The client area is narrower, so the viewport reaches past its
/// right edge (see OPENGL_INIT()). It never changes after creation.
extern std::int32_t WIDTH;
/// The window's outer height in pixels, caption and frame included; as #WIDTH.
extern std::int32_t HEIGHT;
/// The bit count given to CREATEOGLWINDOW() (0..255).
extern std::int32_t BITS;
/// Whether the window covers the screen; set by CREATEOGLWINDOW() from its \p APPFULLSCREEN.
extern bool FULLSCREEN;
/// The window is alive: true from its creation until the window procedure
/// receives `WM_DESTROY` (Escape, the close box, DELETEOGLWINDOW()). The
/// frame loop runs while it is true.
extern bool ACTIVE;
/// The cursor kind stored by OGLWINDOWSETTING() (see \ref window "Cursor kinds"); 0 before.
extern std::int32_t SETTYPECURSOR;
/// The icon kind stored by OGLWINDOWSETTING(); 0 before.
extern std::int32_t SETTYPEICON;
/// The cursor file name given to OGLWINDOWSETTING(), kept by pointer, not copied:
/// the text must outlive CREATEOGLWINDOW().
extern const char* CURSORFILE;
/// The icon file name given to OGLWINDOWSETTING(), kept by pointer like #CURSORFILE.
extern const char* ICONFILE;
/// Called once by CREATEOGLWINDOW() right after the window is made, when
/// #SHOWMENUBAR is true: the place to build a menu on #HWINDOW. Null by
/// default; with #SHOWMENUBAR true and this null, nothing is called.
extern void (*CREATEMENUBAR)();
/// Called when the window gets `WM_CONTEXTMENU` (a right-button release, the
/// menu key, Shift+F10), when #SHOWMENUBAR is true. Null by default.
extern void (*CREATEMOUSEMENU)();
/// Receives every `WM_COMMAND` of the window (menu choices, child
/// controls' notices) with the window procedure's four arguments, when
/// #SHOWMENUBAR is true. Its result is dropped. Null by default.
extern WNDPROC GETINPUTCOMMAND;
/// Enables the three callbacks #CREATEMENUBAR, #CREATEMOUSEMENU and
/// #GETINPUTCOMMAND. False by default. Set it before CREATEOGLWINDOW().
extern bool SHOWMENUBAR;
/// When true, CREATEOGLWINDOW() makes a status bar with CREATESTATUSBAR().
/// False by default. Set it, with #STATUSITEM and #MAXSTATUSITEM, before
/// CREATEOGLWINDOW().
extern bool SHOWSTATUSBAR;
/// The status bar made by CREATEOGLWINDOW(); null without one. Set a part's
/// text with `SendMessageA(HSTATUS, SB_SETTEXTA, part, (LPARAM)"text")`,
/// parts counted from 0 at the left.
extern HWND HSTATUS;
/// The status bar most recently made by CREATESTATUSBAR(), null if it failed.
extern HWND AWND;
/// The status bar's first text, "Percorso file", written by CREATESTATUSBAR().
extern char FILENAME[261];
/// The right edge of each status-bar part, in pixels from the bar's left
/// edge; -1 runs a part to the bar's right end. Entry 1 is the leftmost
/// part (part 0 of `SB_SETTEXTA`). All 0 by default; set entries
/// 1..#MAXSTATUSITEM before CREATEOGLWINDOW().
extern sorvel::CheckedTable<std::int32_t, 1, 20> STATUSITEM;
/// The number of status-bar parts, 0..20. 0 (the default) keeps the bar's
/// one part across its whole width. More than 20 stops the program in
/// CREATESTATUSBAR().
extern std::int32_t MAXSTATUSITEM;
/// The copy of #STATUSITEM entries 1..#MAXSTATUSITEM that CREATESTATUSBAR()
/// hands to the status bar.
extern sorvel::CheckedTable<std::int32_t, 1, 20> EDGES;
/// The name of an empty display list made by OGLWINDOWSETTING() when a GL
/// context is current then; 0 when it runs before the window, as it should.
extern std::uint32_t OBJNULL;
/// Set true by OGLWINDOWSETTING(); the library reads it nowhere.
extern bool FOGONOFF;
/// The library's version text, "1.0".
extern std::string SORVELVERSION;

/// \brief Chooses the window's cursor and icon; call it before CREATEOGLWINDOW().
///
/// \param TYPECURSOR one of the \ref window "cursor kinds", ARROW to HELP
///        (1..16); any other value gives the window no cursor of its own.
/// \param CURFILE the cursor file to load when \p TYPECURSOR is FILECURSOR;
///        otherwise ignored (pass ""). Kept by pointer in #CURSORFILE: it
///        must stay valid until CREATEOGLWINDOW() has run.
/// \param TYPEICON GENERIC or FILEICON; any other value gives no icon.
/// \param ICOFILE the cursor file (.cur or .ani) to load as the icon when
///        \p TYPEICON is FILEICON; otherwise ignored. Kept by pointer in #ICONFILE.
///
/// Stores the four values in #SETTYPECURSOR, #CURSORFILE, #SETTYPEICON and
/// #ICONFILE, where CREATEOGLWINDOW() reads them, and sets #FOGONOFF. When
/// #MOUSEFREE is already true, also sets #START to the milliseconds since
/// system start and puts the cursor at the screen point
/// (#WIDTH / 2, #HEIGHT / 2). Makes an empty display list into #OBJNULL
/// if a GL context is current (none is, before the window).
///
/// Nothing is loaded here: a file that does not load is found by
/// CREATEOGLWINDOW(), which then goes on without that cursor or icon
/// (reported with `SORVEL_DEBUG`).
void OGLWINDOWSETTING(std::int32_t TYPECURSOR, const char* CURFILE, std::int32_t TYPEICON, const char* ICOFILE);

/// \brief Creates the window and its GL context and leaves the context current.
///
/// \param APPNAME the window's title, Windows-1252 text.
/// \param APPWIDTH,APPHEIGHT the window's outer size in pixels, caption and
///        frame included, stored in #WIDTH and #HEIGHT. Ignored in full
///        screen, where the screen's size is stored instead.
/// \param APPBITS 0..255, stored in #BITS: the pixel format asks for this
///        many colour, alpha, accumulation, depth and stencil bits and
///        auxiliary buffers, double-buffered; the closest format the
///        display offers is taken. 32 is the usual value. A value outside
///        0..255 stops the program with a range error.
/// \param APPFULLSCREEN true for a window without caption as large as the
///        screen (the display mode stays); false for a window with a
///        caption, at the screen's top-left corner, that can be moved and
///        minimised but not resized.
/// \return true. Every failure ends the process instead (see below): it
///         never returns false.
///
/// Call OGLWINDOWSETTING() first: the window class takes its cursor and
/// icon from it. In order: stores the arguments; registers the window class
/// "GLWindow"; creates and shows the window (the window procedure already
/// runs: #ACTIVE becomes true); calls #CREATEMENUBAR if #SHOWMENUBAR is
/// true; makes the status bar into #HSTATUS if #SHOWSTATUSBAR is true;
/// takes #DCWINDOW, sets the pixel format, makes #RCWINDOW and makes it
/// current on the calling thread. Every GL call of the program must come
/// from this thread, after this call.
///
/// On failure it shows a box captioned "Error" and, once the box is
/// dismissed, ends the process with exit status 0: "Errore di registro per
/// la rispettiva applicazione!" when the class cannot be registered (as for
/// a second call in one process), "Impossibile creare la finestra per la
/// rispettiva applicazione!" when the window cannot be made, "la rispettiva
/// applicazione non è stata inizilizata!" when no pixel format or GL
/// context can be had. A cursor or icon file that does not load, a failed
/// pixel-format or make-current step that still leaves a context, and a
/// status bar not made are not failures: the window comes without them
/// (reported with `SORVEL_DEBUG`).
bool CREATEOGLWINDOW(const char* APPNAME, std::int32_t APPWIDTH, std::int32_t APPHEIGHT, std::int32_t APPBITS,
                     bool APPFULLSCREEN);

/// \brief Releases the GL context and the device context and destroys the window.
///
/// Call it once, after the frame loop. The context stops being current and
/// is deleted, with every texture and display list in it; the window
/// procedure gets `WM_DESTROY` (#ACTIVE false). Every step fails quietly
/// when the user has closed the window already. The handles keep their old
/// values, and the window class stays registered.
void DELETEOGLWINDOW();

/// \brief Makes a status bar along the bottom of \p PARENT's client area.
///
/// \param PARENT the window to hold the bar; CREATEOGLWINDOW() passes #HWINDOW.
/// \return the bar, also stored in #AWND; null when it could not be made.
///
/// CREATEOGLWINDOW() calls it when #SHOWSTATUSBAR is true; a program rarely
/// does. Writes "Percorso file" into #FILENAME, makes the bar (control
/// identifier 30482) showing that text, copies #STATUSITEM entries 1 to
/// #MAXSTATUSITEM into #EDGES and sets the bar's parts from them (a count
/// of 0 keeps one part). The bar lies over the bottom strip of the GL
/// picture. A #MAXSTATUSITEM above 20 stops the program with a range error
/// once the bar exists. A bar not made is reported with `SORVEL_DEBUG`.
HWND CREATESTATUSBAR(HWND PARENT);

/// @}

// ============================================================================
// Window procedure, message pump and input state
// ============================================================================

/// \defgroup input Window procedure, message pump and input state
/// \brief The window's keyboard and mouse state, kept by GLWNDPROC() and
/// pumped by SETGLMSG().
///
/// Mouse positions are client pixels from the top-left corner; the drag
/// anchors below are in client pixels as well.
/// @{

/// Keys held down, by virtual-key code (`'A'`, `VK_LEFT`, `VK_SPACE`...):
/// 0 up, -1 down. Down from the key's press until its release in this
/// window; Escape's press is never recorded. Read it; indices 0..500.
extern sorvel::CheckedTable<std::int32_t, 0, 500> SETKEY;
/// The left button is held: a left drag is under way.
extern bool LEFTMOUSEDOWN;
/// The right button is held: a right drag is under way.
extern bool RIGHTMOUSEDOWN;
/// A copy of #LEFTMOUSEDOWN, set and cleared with it, for the program.
extern bool LEFTMOUSEDOWN2;
/// A copy of #RIGHTMOUSEDOWN, set and cleared with it, for the program.
extern bool RIGHTMOUSEDOWN2;
/// Mouse-look: the program sets it true; then every mouse move turns the
/// camera by the cursor's offset from the screen point (#WIDTH / 2,
/// #HEIGHT / 2) and puts the cursor back there, while the window is in the
/// foreground; right drags are off. Any key release sets it false.
extern bool MOUSEFREE;
/// The camera's first angle, in degrees, applied by SETGLMOUSEMOVE(). A
/// left drag adds half a degree times #MSPEED per pixel of vertical motion
/// (down is positive); mouse-look adds a hundredth of a degree times
/// #MSPEED per pixel of horizontal offset. Unbounded.
extern float XROT;
/// The camera's second angle, in degrees, applied by SETGLMOUSEMOVE(). A
/// left drag adds half a degree times #MSPEED per pixel of horizontal
/// motion (right is positive); mouse-look adds a hundredth of a degree
/// times #MSPEED per pixel of vertical offset (down is positive) and keeps
/// it within -60..60.
extern float YROT;
/// Changed by the same amounts as #XROT (and with #YROT's clamp in
/// mouse-look, for #YROT2); the library reads it nowhere: the program's own.
extern float XROT2;
/// Changed by the same amounts as #YROT; the library reads it nowhere.
extern float YROT2;
/// The camera's distance, applied by SETGLMOUSEMOVE() as a translation by
/// -DEPTH. A right drag takes a tenth of a unit times #MSPEED per pixel off
/// it when moving down (the scene comes nearer) and adds it when moving up.
/// Unbounded; 0 at start.
extern float DEPTH;
/// Changed by the same amounts as #DEPTH; the library reads it nowhere.
extern float DEPTH2;
/// Left-drag anchor: client x of the press or of the last drag move; 0 when no left drag.
extern std::int32_t XCOORD;
/// Left-drag anchor: client y, as #XCOORD.
extern std::int32_t YCOORD;
/// Right-drag anchor: client y of the press or of the last right-drag move; kept after the release.
extern std::int32_t ZCOORD;
/// Client x where the left button went down; 0 after its release.
extern std::int32_t SETMX;
/// Client y where the left button went down; 0 after its release.
extern std::int32_t SETMY;
/// Client x of the latest mouse move over the window.
extern std::int32_t SETOMX;
/// Client y of the latest mouse move over the window.
extern std::int32_t SETOMY;
/// The cursor's screen position read by the latest mouse-look move.
extern TPOINT MPOS;
/// The multiplier of every angle and distance step of the window
/// procedure, set by each SETGLMOUSEMOVE() call from its \p SPEED. It
/// starts at 0: until the first SETGLMOUSEMOVE() the mouse turns nothing.
extern std::int32_t MSPEED;
/// Milliseconds since system start, stored by OGLWINDOWSETTING() when
/// #MOUSEFREE was already true; the library reads it nowhere.
extern std::uint32_t START;
/// The message SETGLMSG() most recently took off the queue.
extern MSG MSG_;

/// \brief The window procedure of the class "GLWindow": keeps the input state.
///
/// The system calls it, for the library's window only; programs do not.
/// What each message does:
/// - `WM_CREATE` sets #ACTIVE; `WM_DESTROY` clears it and posts the quit
///   message.
/// - A key press sets its #SETKEY entry to -1, its release to 0 (codes
///   above 500 are not recorded); every key release also ends mouse-look
///   (#MOUSEFREE false). Escape is not recorded: it sends the window
///   `WM_DESTROY`, so #ACTIVE falls and the frame loop ends, while the
///   window itself stays until DELETEOGLWINDOW().
/// - Left button: press captures the mouse and anchors the drag; moves add
///   to #XROT and #YROT (see there); release ends the drag.
/// - Right button: press captures the mouse and anchors; moves change
///   #DEPTH (see there); release ends the drag.
/// - Mouse-look (#MOUSEFREE) on each move, see #XROT and #YROT.
/// - `WM_CONTEXTMENU` calls #CREATEMOUSEMENU and `WM_COMMAND` calls
///   #GETINPUTCOMMAND, when #SHOWMENUBAR is true.
/// - `WM_PAINT` repaints the status bar; the GL picture is the program's.
///
/// Mouse positions are taken as signed 16-bit client coordinates, so a
/// captured drag past the left or top edge keeps turning smoothly.
///
/// \param WINDOW the window the message is for.
/// \param AMESSAGE the message.
/// \param wparam,lparam the message's parameters.
/// \return 0 for the messages handled in full, otherwise `DefWindowProcA`'s result.
LRESULT GLWNDPROC(HWND WINDOW, UINT AMESSAGE, WPARAM wparam, LPARAM lparam);

/// \brief The frame loop's message pump: takes at most one waiting message
/// off the queue and dispatches it; never waits.
///
/// Call it once per pass of the frame loop. With nothing waiting it
/// returns at once. One message per call means a burst of mouse moves is
/// worked off over as many frames. The quit message is taken off like any
/// other: the loop's end condition is #ACTIVE.
void SETGLMSG();

/// @}

// ============================================================================
// Projection and view set-up
// ============================================================================

/// \defgroup view Projection and view set-up
/// \brief The 3D perspective, the 2D overlay, the billboard bracket.
///
/// All of these need the GL context (after CREATEOGLWINDOW()), except
/// RADTODEG().
/// @{

/// `(HEIGHT / WIDTH) - 2.05` with integer division, stored by OPENGL_I2D();
/// -2.05 for any window wider than tall. The library reads it nowhere.
extern float OFFX;
/// `(HEIGHT / WIDTH) - 1.45` with integer division, stored by OPENGL_I2D();
/// -1.45 for any window wider than tall. The library reads it nowhere.
extern float OFFY;

/// \brief Sets up the 3D view: perspective projection, viewport, clear colour and base render state.
///
/// \param DEPTH the far clipping distance (the near one is 0.1); also given
///        to `glClearDepth`, which GL clamps to 0..1. 100 suits a scene
///        some tens of units across. (Not the global #DEPTH.)
/// \param A,R,G,B the clear colour, each 0..1. Alpha comes first here,
///        last in `glClearColor`.
///
/// Needs the window (CREATEOGLWINDOW()). Sets the viewport to #WIDTH x
/// #HEIGHT from the client area's lower-left corner: since those are the
/// outer sizes, the viewport's top strip (as high as the caption and
/// frame) and right strip (as wide as the frame) lie outside the visible
/// client area. The projection is a 45-degree vertical field of view with
/// the aspect ratio #WIDTH / #HEIGHT; a side below 1 counts as 1.
///
/// Leaves: matrix mode `GL_MODELVIEW` with the identity; depth test on
/// with `GL_LEQUAL`; current colour white at alpha 0.5; blend function
/// (`GL_SRC_ALPHA`, `GL_ONE`), in force wherever blending is switched on
/// later; local-viewer lighting model; nicest hints; `GL_AUTO_NORMAL` and
/// `GL_NORMALIZE` on. Calling it every frame is fine: it rebuilds both
/// matrices from the identity.
void OPENGL_INIT(double DEPTH, double A, double R, double G, double B);

/// \brief Sets up the 2D overlay: an orthographic projection 4 units wide.
///
/// \param A,R,G,B the clear colour, each 0..1, alpha first.
///
/// The overlay spans x from -2 to 2 and y from -2 * #HEIGHT / #WIDTH to
/// the same positive value (for 800 x 600: -1.5..1.5, so one unit is 200
/// pixels), depth -2..2, centred on the window. Stores #OFFX and #OFFY;
/// sets the viewport as OPENGL_INIT() does; leaves `GL_MODELVIEW` with the
/// identity, depth test on with `GL_LEQUAL`, `GL_NORMALIZE` on, and every
/// other state as it was. Draw the overlay, then call OPENGL_INIT() to get
/// the 3D view back.
void OPENGL_I2D(double A, double R, double G, double B);

/// \brief Moves the 2D overlay's origin by (\p X, \p Y) in units of 1/200 of an overlay unit.
///
/// \param X the horizontal step: a positive value moves the origin left.
/// \param Y the vertical step: a positive value moves it up.
/// On a window
/// 800 pixels wide one step is one pixel. One `glTranslatef` on the current
/// matrix.
void SETPOSXY(float X, float Y);

/// \brief Begins a billboard: drawing until LOCKVIEWMODELEND() faces the viewer.
///
/// \param X,Y,Z the anchor, in the current model-view coordinates.
///
/// Pushes the model-view matrix twice, moves to the anchor and then drops
/// every rotation and scaling, keeping only the anchor's place: what
/// follows is drawn on the screen's axes (+x right, +y up, +z towards the
/// viewer) at one tenth of eye-space units. Needs `GL_MODELVIEW` as the
/// matrix mode; pair every call with one LOCKVIEWMODELEND().
void LOCKVIEWMODELBEGIN(float X, float Y, float Z);

/// \brief Ends the billboard LOCKVIEWMODELBEGIN() began: pops the model-view matrix twice.
void LOCKVIEWMODELEND();

/// \brief Converts an angle to degrees, the unit of GL's rotations. Needs no GL context.
/// \param RADIAN the angle in radians.
/// \return 180 * \p RADIAN / pi.
float RADTODEG(float RADIAN);

/// @}

// ============================================================================
// Lights and render-state switches
// ============================================================================

/// \defgroup lights Lights and render-state switches
/// \brief One-call switches of GL's lighting, culling and blending.
/// @{

/// The ambient colour (R, G, B, A) SETGLLIGHT() gives a light; (0.5, 0.5,
/// 0.5, 1) by default. Change it before SETGLLIGHT().
extern GLfloat AMBIENTLIGHT[4];
/// The diffuse colour SETGLLIGHT() gives a light; white by default.
extern GLfloat DIFFUSELIGHT[4];
/// The specular colour SETGLLIGHT() gives a light; white by default.
extern GLfloat SPECULARLIGHT[4];
/// The last light position given to SETGLLIGHT() or PUTGLPOINTLIGHT(), (x, y, z, w).
extern GLfloat LIGHTPOSITION[4];

/// \brief Turns lighting and one light on, with the library's colours and a position.
///
/// \param NLIGHT the light: `GL_LIGHT0` .. `GL_LIGHT7` (0x4000..0x4007),
///        not a number 0..7.
/// \param L0,L1,L2,L3 the light's position (x, y, z, w): w = 0 makes a
///        directional light shining from the direction (x, y, z), any
///        other w a light at (x/w, y/w, z/w).
///
/// Needs the GL context. Enables `GL_LIGHTING`; gives the light
/// #AMBIENTLIGHT, #DIFFUSELIGHT and #SPECULARLIGHT and enables it; stores
/// the position in #LIGHTPOSITION and gives it to the light. GL transforms
/// the position by the model-view matrix in force: under the identity the
/// light stays fixed to the camera. To fix it to the scene, give the
/// position again each frame after the scene's transforms, with
/// PUTGLPOINTLIGHT(). A \p NLIGHT that names no light only enables
/// lighting and stores the position (reported with `SORVEL_DEBUG`).
void SETGLLIGHT(GLuint NLIGHT, float L0, float L1, float L2, float L3);

/// \brief Places a light anew and marks its place with a point.
///
/// \param NLIGHT the light, `GL_LIGHT0` .. `GL_LIGHT7`, set up earlier with SETGLLIGHT().
/// \param SIZE the marker point's diameter in pixels; a value not above 0
///        keeps the current point size. The size stays set afterwards.
/// \param LX,LY,LZ,LVAL the new position (x, y, z, w), as in SETGLLIGHT().
///
/// Stores the position in #LIGHTPOSITION and gives it to the light under
/// the current model-view matrix, then draws one point at (\p LX, \p LY,
/// \p LZ) with the current colour, texture and lighting (also when \p LVAL
/// is 0 and the three are a direction). Call it each frame after the
/// view's transforms, outside `glBegin`/`glEnd`. It does not turn the
/// light on. A \p NLIGHT that names no light still stores the position and
/// draws the point (reported with `SORVEL_DEBUG`).
void PUTGLPOINTLIGHT(GLuint NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL);

/// \brief Lights back faces as well, with reversed normals.
void TWOSIDEON();

/// \brief Lights front faces only again (GL's default).
void TWOSIDEOFF();

/// \brief Turns back-face culling on: polygons whose corners run clockwise on the screen are not drawn.
///
/// Enables `GL_CULL_FACE` with `GL_BACK` culled and `GL_CCW` front faces.
/// The shade model stays smooth.
void SETGLREFRACTIVE();

/// \brief Blended sprite mode: blending on, depth writes off.
///
/// \param LIGHT true for purely additive blending (`GL_ONE`, `GL_ONE`);
///        false keeps the blend function in force (OPENGL_INIT() sets
///        `GL_SRC_ALPHA`, `GL_ONE`).
///
/// The panels are still depth-tested, but geometry drawn later behind them
/// is not hidden. End it with SETGLSPRITEOFF().
void SETGLSPRITE(bool LIGHT);

/// \brief Cut-out sprite mode: fragments whose alpha is 0.4 or less are discarded.
///
/// Enables the alpha test with `GL_GREATER` 0.4; blending and depth writes
/// stay as they are. The alpha is the texture's times the current colour's
/// (or the lit material's). End it with SETGLSPRITEOFF().
void SETGLSPRITE();

/// \brief Ends both sprite modes: depth writes on, blending and alpha test off.
///
/// The blend function and the alpha reference stay as they were.
void SETGLSPRITEOFF();

/// @}

// ============================================================================
// Mouse-driven camera
// ============================================================================

/// \defgroup camera Mouse-driven camera
/// \brief The window procedure's drag angles and distance applied to the model-view matrix.
/// @{

/// \name Camera layouts
/// SETGLMOUSEMOVE()'s \p XYZ: along which axis #DEPTH pulls the scene back
/// and about which axes #XROT and #YROT turn it.
/// @{
constexpr std::int32_t GL_M0 = 0;  ///< pull back along z; #XROT turns about x, #YROT about y (the usual one)
constexpr std::int32_t GL_MX = 1;  ///< pull back along y; #XROT turns about x, #YROT about z
constexpr std::int32_t GL_MY = 2;  ///< pull back along x; #XROT turns about -z, #YROT about y
constexpr std::int32_t GL_MZ = 3;  ///< pull back along z; #XROT turns about y, #YROT about x (suits mouse-look)
/// @}

/// \name Mouse button constants
/// Declared for programs' own use; no routine of the library takes them.
/// @{
constexpr std::int32_t GL_ML = 1;    ///< left button
constexpr std::int32_t GL_MR = 2;    ///< right button
constexpr std::int32_t GL_MOFF = 3;  ///< no button
/// @}

/// The translation the last SETGLMOUSEMOVE() with a known layout applied:
/// -#DEPTH on the layout's pull-back axis, 0 on the others.
extern TGLVECTOR MY;

/// \brief Applies the mouse camera to the model-view matrix and sets the mouse's speed.
///
/// \param XYZ the layout, GL_M0 .. GL_MZ (see \ref camera "Camera layouts");
///        any other value applies nothing.
/// \param SPEED the multiplier of the window procedure's steps, stored in
///        #MSPEED (also for an unknown layout): 2 makes a left drag turn one
///        degree per pixel and a right drag move a fifth of a unit per pixel.
///        0 stops the mouse.
///
/// Call it once per frame with `GL_MODELVIEW` current, after the program's
/// fixed view transforms (say `glTranslatef(0, 0, -30)`) and before the
/// scene, outside `glBegin`/`glEnd`. It multiplies onto the current
/// matrix, for layout GL_M0, `glTranslatef(0, 0, -DEPTH)`, then
/// `glRotatef(XROT, 1, 0, 0)`, then `glRotatef(YROT, 0, 1, 0)`: the scene
/// turns about the current origin, then moves away from it. With a left
/// drag, moving the mouse up or down tilts the scene about the screen's
/// horizontal axis (through #XROT), moving it sideways turns it about the
/// vertical axis (through #YROT); a right drag moves it nearer or farther.
/// Nothing is pushed or popped: the transform holds for everything drawn
/// after it until the program reloads the matrix. The #MSPEED set here
/// governs the messages pumped from then on.
void SETGLMOUSEMOVE(std::int32_t XYZ, std::int32_t SPEED);

/// @}

// ============================================================================
// Normals and solid primitives
// ============================================================================

/// \defgroup geometry Normals and solid primitives
/// \brief Face normals, textured edges and textured boxes, in immediate mode.
/// @{

/// The unit normal (x, y, z) the last FINDNORMAL() computed, at indices 1 to 3.
extern sorvel::CheckedTable<double, 1, 3> FNORMAL;

/// \brief Computes the unit normal of the triangle V1, V2, V3 into #FNORMAL.
///
/// \param V1X,V1Y,V1Z,V2X,V2Y,V2Z,V3X,V3Y,V3Z the three corners.
///
/// The normal points to the side from which V1, V2, V3 run
/// counter-clockwise: the unit vector of (V1 - V2) x (V2 - V3). Three
/// collinear or equal corners give (0, 0, 0). Makes no GL call: use it
/// anywhere, then pass `FNORMAL[1]`, `FNORMAL[2]`, `FNORMAL[3]` to `glNormal3f`.
void FINDNORMAL(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X, double V3Y,
                double V3Z);

/// \brief Emits two vertices, each with its texture coordinate when \p TEXTURE is true.
///
/// \param TX1,TY1 texture coordinate (s, t) of the first vertex.
/// \param TX2,TY2 texture coordinate of the second vertex.
/// \param X1,Y1,Z1 the first vertex.
/// \param X2,Y2,Z2 the second vertex.
/// \param TEXTURE false leaves out the texture coordinates: the vertices take the current one.
///
/// Call it between `glBegin` and `glEnd` of a primitive of the program's
/// choice; two calls make a quad's four corners.
void LINEFREE(float TX1, float TY1, float TX2, float TY2, float X1, float Y1, float Z1, float X2, float Y2, float Z2,
              bool TEXTURE);

/// \brief Draws a textured, lit, axis-aligned box.
///
/// \param X,Y,Z a translation applied to the box.
/// \param X1,Y1,Z1 one corner, before the translation.
/// \param X2,Y2,Z2 the opposite corner; with X1 < X2, Y1 < Y2 and Z1 < Z2
///        every face looks outward (corners counter-clockwise from
///        outside, normals out). An odd number of reversed bounds turns
///        them all inward.
/// \param TSIZE how many times the bound texture repeats across each face,
///        each way (texture coordinates run from 0 to \p TSIZE).
///
/// Draws six quads with one normal each (faces +z, -z, +y, -y, +x, -x),
/// using the bound texture, the current colour and lighting; on the side
/// faces the texture stands upright. Call it outside `glBegin`/`glEnd`.
/// The model-view matrix is left as it was; #FNORMAL holds the last face's
/// normal.
void CUBO(float X, float Y, float Z, float X1, float Y1, float Z1, float X2, float Y2, float Z2, float TSIZE);

/// @}

// ============================================================================
// Sprite-sheet animation
// ============================================================================

/// \defgroup animation Sprite-sheet animation
/// \brief A flat panel that steps through the cells of a texture divided into a grid.
/// @{

/// \brief The state of one sprite-sheet animation, owned by the program.
///
/// Start from a zeroed record (`TGLFX_3DANIMATION anim{};`): the first cell,
/// no progress. Panels drawn from one record share its timeline.
struct TGLFX_3DANIMATION {
  std::int32_t ROWS;     ///< cells across the sheet's width; overwritten by each FX_3DANIMATION() call
  std::int32_t COLUMNS;  ///< cells down the sheet's height; overwritten by each call
  TGLVECTOR V;           ///< V.X: s of the current cell's left edge; V.Y: how far its top lies below t = 1; V.Z unused
  float POS;             ///< progress towards the next cell
};

/// \brief Draws the current cell of the bound sprite sheet on a panel, then advances the animation.
///
/// \param ANIM the animation, updated.
/// \param X,Y,Z the panel's centre, as a translation from the current origin.
/// \param SX,SY the panel's half-width and half-height. With \p LOCK the
///        panel's half-extents are \p SX + 1 and \p SY + 1 eye-space units.
/// \param ROWS cells across the sheet's width (along s), at least 1.
/// \param COLUMNS cells down its height (along t), at least 1.
/// \param TIME added to ANIM.POS per call; when the sum passes 1 the next
///        cell comes. 1/8 steps once every 9 calls; any value above 1
///        steps every call. Counted in calls, not in time.
/// \param LOCK true: the panel faces the viewer (a billboard, see
///        LOCKVIEWMODELBEGIN()); false: it lies in the current x-y plane.
/// \param FOG true: fog is switched off for the panel and on after it.
/// \param LIGHT true: the panel shows the texture at full brightness (the
///        current colour becomes white and stays so).
/// \param ALPHA true: the panel is blended (`GL_SRC_ALPHA`, `GL_ONE`)
///        without depth writes. With \p LIGHT or \p ALPHA, the call ends
///        with SETGLSPRITEOFF(): blending and alpha test off, depth writes on.
///
/// Bind the sheet first (TEXTURESELECTID() or TEXTURETGASELECTID()); call
/// it outside `glBegin`/`glEnd` with `GL_MODELVIEW` current. Cells run from
/// the sheet's top down a column, then column by column to the right, and
/// wrap to the first. The panel shows the cell that was current before
/// the call. Leaves lighting and face culling on (whatever they were
/// before), the blend function (`GL_SRC_ALPHA`, `GL_ONE`) and the
/// model-view matrix as it was. A \p ROWS or \p COLUMNS below 1 draws
/// nothing and changes nothing (reported with `SORVEL_DEBUG`).
void FX_3DANIMATION(TGLFX_3DANIMATION& ANIM, float X, float Y, float Z, float SX, float SY, std::int32_t ROWS,
                    std::int32_t COLUMNS, float TIME, bool LOCK, bool FOG, bool LIGHT, bool ALPHA);

/// @}

// ============================================================================
// BMP texture table
// ============================================================================

/// \defgroup bmp BMP texture table
/// \brief Numbered texture slots 0..500 filled from BMP files.
///
/// Separate from the TGA table: slot 0 here has nothing to do with slot 0 there.
/// @{

/// The GL texture name in each slot, 0 for a slot never loaded. Slots 0..500.
extern sorvel::CheckedTable<GLuint, 0, 500> TEXTUREID2;

/// \brief Loads a BMP file into slot \p NUM as a 2D texture and binds it.
///
/// \param BMPFILE the file's name, relative to the working directory.
/// \param NUM the slot, 0..500; outside, the program stops with a range
///        error (after the file was read).
///
/// Needs the GL context: call it after CREATEOGLWINDOW(). Reads the file
/// (any depth the platform's BMP loader reads), makes a new texture name
/// into the slot, binds it and uploads the picture as RGB with linear
/// filtering and repeat wrapping, no mipmaps, its size unchanged. Also
/// enables `GL_TEXTURE_2D` and sets the unpack state to GL's defaults.
/// Loading a slot again makes another texture; the first stays in GL.
///
/// A file that cannot be read (missing, unreadable, not a BMP) makes no
/// texture: the slot keeps what it had, nothing is shown, and
/// `GetLastError()` tells why (2: not found). With `SORVEL_DEBUG` a line
/// names the file and the reason.
void TEXTURELOADID(const char* BMPFILE, std::int32_t NUM);

/// \brief Binds the texture of a BMP slot to `GL_TEXTURE_2D`.
///
/// \param NUM the slot, 0..500.
///
/// Does not enable texturing. A slot never loaded binds texture 0, GL's
/// default. Outside 0..500 the program stops with a range error.
void TEXTURESELECTID(std::int32_t NUM);

/// \brief Swaps the first and third byte of each group of three bytes, in place.
///
/// \param DATA the first byte of the first group.
/// \param SIZE the number of groups (pixels).
///
/// Turns \p SIZE BGR pixels into RGB. Knows nothing of rows or padding; a
/// \p SIZE below 1 does nothing.
void SWAPRGB(void* DATA, std::int32_t SIZE);

/// @}

// ============================================================================
// TGA file reader and TGA texture table
// ============================================================================

/// \defgroup tga TGA file reader and TGA texture table
/// \brief A reader of true-colour TGA files and numbered texture slots 0..200 filled from them.
/// @{

/// \brief One decoded TGA image and the texture made from it.
struct TGATEXTURE {
  std::uint8_t* IMAGEDATA;  ///< the pixels, RGB or RGBA, rows in file order; from std::malloc, its holder frees it
  std::uint32_t BPP;        ///< bits per pixel: 24 or 32
  std::uint32_t WIDTH;      ///< width in pixels, 1..65535
  std::uint32_t HEIGHT;     ///< height in pixels, 1..65535
  std::uint32_t TEXID;      ///< the GL texture name (set by TEXTURELOADTGAID(); LOADTGA() leaves it)
  std::uint32_t TYP;        ///< `GL_RGB` for 24 bits, `GL_RGBA` for 32
};

/// \brief The 12-byte file header of a TGA file.
struct TTGAHEADER {
  std::uint8_t HEADER[12];  ///< bytes 0..11 of the file
};

/// \brief The reader's working description of the image being read.
struct TTGA {
  std::uint8_t HEADER[6];       ///< bytes 12..17 of the file: width, height, depth, descriptor
  std::uint32_t BYTESPERPIXEL;  ///< 3 or 4
  std::uint32_t IMAGESIZE;      ///< WIDTH x BYTESPERPIXEL x HEIGH, in bytes
  std::uint32_t TYP;            ///< not used
  std::uint32_t HEIGH;          ///< the height
  std::uint32_t WIDTH;          ///< the width
  std::uint32_t BPP;            ///< bits per pixel
};

/// The file header of the last TGA file read.
extern TTGAHEADER TGAHEADER;
/// The working values of the last TGA file read.
extern TTGA TGA;
/// The one accepted file header of an uncompressed TGA file (type 2).
extern const std::uint8_t UTGACOMPARE[12];
/// The one accepted file header of a run-length-encoded TGA file (type 10).
extern const std::uint8_t CTGACOMPARE[12];
/// The image file being read, as a file descriptor; -1 at rest.
extern int FTGA;

/// \brief Reads a TGA file into \p TEXTURE.
///
/// \param TEXTURE filled with the pixels, size, depth and GL format; #TGATEXTURE::TEXID is left alone.
/// \param FILENAME the file's name, relative to the working directory; only its first 255 characters count.
/// \return true on success, with the caller owning `TEXTURE.IMAGEDATA`
///         (free it with std::free); false on failure.
///
/// Reads uncompressed (type 2) and run-length-encoded (type 10)
/// true-colour files of 24 or 32 bits, with no image identification
/// field, no colour map and a zero origin; the rows come in file order,
/// whatever the descriptor says. Each pixel is turned into R, G, B (, A).
/// Needs no GL context.
///
/// Every failure shows one message box (caption "ERROR", or "Invalid
/// Image" for a file of another kind) and returns false, leaving no block
/// to the caller; the file is closed on every path.
bool LOADTGA(TGATEXTURE& TEXTURE, std::string_view FILENAME);

/// The TGA textures by slot, 0..200; a slot never loaded has TEXID 0.
extern sorvel::CheckedTable<TGATEXTURE, 0, 200> TEXTURETGA2;

/// \brief Loads a TGA file into slot \p NUM as a 2D texture and binds it.
///
/// \param TGAFILE the file's name, relative to the working directory.
/// \param NUM the slot, 0..200; outside, the program stops with a range
///        error (unless the file is missing, see below).
///
/// Needs the GL context: call it after CREATEOGLWINDOW(). Reads the file
/// with LOADTGA(), makes a new texture name into the slot's TEXID, binds
/// it and uploads the pixels (3 or 4 components) with linear filtering and
/// repeat wrapping, no mipmaps, its size unchanged; enables
/// `GL_TEXTURE_2D`; frees the pixels (the slot's IMAGEDATA is then stale).
/// A 32-bit file keeps its alpha, for the cut-out sprite mode.
///
/// A missing file (or a directory of that name) does nothing at all,
/// whatever \p NUM, and shows nothing (with `SORVEL_DEBUG` a line says
/// so). A file LOADTGA() cannot read shows its box and leaves TEXID as it
/// was.
void TEXTURELOADTGAID(std::string_view TGAFILE, std::int32_t NUM);

/// \brief Binds the texture of a TGA slot to `GL_TEXTURE_2D`.
///
/// \param NUM the slot, 0..200.
///
/// Does not enable texturing. A slot never loaded binds texture 0. Outside
/// 0..200 the program stops with a range error.
void TEXTURETGASELECTID(std::int32_t NUM);

/// @}

// ============================================================================
// Image buttons and bitmap regions
// ============================================================================

/// \defgroup imagebutton Image buttons and bitmap regions
/// \brief Push buttons drawn from BMP pictures, shaped by their magenta
/// pixels, and the two picture operations behind them.
///
/// Once CREATEOGLWINDOW() has run, the class "IMAGEBUTTON" (#SZHOVERCLASS)
/// exists. A program makes a button with the platform's window creation:
///
///     BMPTYPE = "pictures/ok";  // pictures/okN.BMP, okH.BMP, okP.BMP
///     CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, 0, 0, HWINDOW,
///                     reinterpret_cast<HMENU>(ID_OK), GetModuleHandleA(nullptr), nullptr);
///
/// The button takes the normal picture's size and shape (its pixels of red
/// 255, green 0 or 1 and blue 255 are holes: clicks there reach the window
/// below), shows the normal, hover or pressed picture as the mouse moves
/// over it and presses it, and posts `WM_COMMAND` to its parent for each
/// click: `wParam` the control identifier given at creation, `lParam` 0 (to
/// a parent that tells controls from menus by `lParam`, a menu command).
/// Every button keeps its data in five window properties (#NORMALBMP,
/// #HOVERBMP, #PRESSBMP, #BUTTONRGN, #HOVERMODE); any number can exist.
///
/// \par Where a button lands
/// At creation the button moves to its position less 3 pixels across and 19
/// down, a fixed allowance for a parent with a 3-pixel border and a
/// 16-pixel caption: in the library's captioned window (whose client area
/// begins at (3, 19) of its outer rectangle) a button stays exactly where it
/// was made; in a parent with another frame it moves by the difference.
/// @{

/// The class of image buttons, "IMAGEBUTTON".
constexpr const char* SZHOVERCLASS = "IMAGEBUTTON";
/// The button's property holding the memory DC of its normal picture, "NORMALBITMAP".
constexpr const char* NORMALBMP = "NORMALBITMAP";
/// The button's property holding the memory DC of its hover picture, "HOVERBITMAP".
constexpr const char* HOVERBMP = "HOVERBITMAP";
/// The button's property holding the memory DC of its pressed picture, "PRESSBITMAP".
constexpr const char* PRESSBMP = "PRESSBITMAP";
/// The button's property holding its hit-test region (none when the shape
/// could not be built), "HOVERBUTTONREGION".
constexpr const char* BUTTONRGN = "HOVERBUTTONREGION";
/// The button's property holding its state: 1 normal, 2 hover, 3 pressed (0,
/// the property missing, before creation and after destruction), "HOVERMODEBYTE".
constexpr const char* HOVERMODE = "HOVERMODEBYTE";

/// The prefix of the picture files of the next button made: its pictures
/// are #BMPTYPE + "N.BMP" (normal, which also gives the size and shape),
/// + "H.BMP" (hover) and + "P.BMP" (pressed), relative to the working
/// directory. Empty at start: N.BMP, H.BMP and P.BMP. Read only when a
/// button is created; buttons made under the same prefix show the same
/// pictures.
extern std::string BMPTYPE;
/// The record of the "IMAGEBUTTON" class, all zero at start: filled with the
/// class's information by its registration (or, if the class existed
/// already, with what the platform tells of it). Nothing else reads it.
extern WNDCLASSEX WINDOWCLASSEX;

/// \brief Loads a BMP file as a DIB section at its own depth, with a palette.
///
/// \param FILENAME the file, absolute or relative to the working directory.
/// \param PAL receives the picture's palette: for 1, 4 and 8 bits, 256
///        entries from its colour table in table order (entries the table
///        lacks are black, flags 0); deeper, the halftone palette. Left
///        unchanged when the file does not load; null when a palette could
///        not be made although the picture loaded.
/// \return the bitmap, selected into no DC, or null when the file is
///         missing, unreadable or not a BMP file (no box is shown).
///
/// The caller owns both the bitmap and the palette and deletes them with
/// `DeleteObject`. On this true-colour display the palette changes no
/// colour; the picture's own colour table gives its colours.
HBITMAP LOADBMPFROMFILE(std::string_view FILENAME, HPALETTE& PAL);

/// \brief The pixels of a BMP picture not of a key colour, as a region.
///
/// \param BMPNAME the file, as for LOADBMPFROMFILE().
/// \param TRANSCOLOR the key colour, 0x00BBGGRR (red in the low byte); bits
///        24 to 30 are ignored. Above 0x7FFFFFFF the program stops with a
///        range error (exit status 70).
/// \param TOLERANCE how far above the key each channel may lie and still be
///        a hole: a pixel is a hole when its red, green and blue each lie
///        from the key's channel up to that plus \p TOLERANCE (cut at 255).
///        Values below the key's never match.
/// \return a region in the picture's pixel coordinates (x from its left,
///         y from its top row), made of one rectangle per run of non-key
///         pixels in a row; an empty region when every pixel is a hole;
///         null when the file does not load or memory runs out.
///
/// The caller owns the region: `DeleteObject` it, or give it to
/// `SetWindowRgn`, which takes it over. Everything else made on the way is
/// released. Colour-table pictures are judged by the colours their table
/// gives their pixels.
HRGN BITMAPTOREGION(std::string_view BMPNAME, std::uint32_t TRANSCOLOR, std::uint8_t TOLERANCE);

/// @}
