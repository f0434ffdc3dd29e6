#pragma once
// Resource paths of every generated picture, and the geometry the scene needs to place them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/color_code.h"

namespace content::paths {

// Ball skins, one pair per ShapeType: SHAPE is white/greyscale (tint it with the palette colour),
// DETAIL is the untinted pattern and gloss drawn over it. Both kSkinSize square.
std::string SkinShape(ShapeType type);      // "SpriteTypes/<NAME>/SHAPE"
std::string SkinDetail(ShapeType type);     // "SpriteTypes/<NAME>/DETAIL"
std::string Symbol(ColorCode colour);       // "Symbols/<COLOUR>": the colour's mark, kSkinSize square
std::string BallThumbnail(ShapeType type);  // "BallsThumbnails/<NAME>", coloured, for the store
// Backgrounds by BackgroundType value 0..17 (BG1..BG18).
std::string Background(int backgroundType);           // "Backgrounds/BG<n>"
std::string BackgroundThumbnail(int backgroundType);  // "BackGroundThumbnails/BG<n>"

inline constexpr int kSkinSize = 128;         // the shape spans about 112 px of it
inline constexpr int kBackgroundWidth = 270;  // portrait; stretch to the screen with linear filtering
inline constexpr int kBackgroundHeight = 480;
inline constexpr int kBackgroundThumbWidth = 90;
inline constexpr int kBackgroundThumbHeight = 160;

// Board.
inline constexpr std::string_view kTube = "Sprites/Tube";            // glass back: draw under the balls
inline constexpr std::string_view kTubeFront = "Sprites/TubeFront";  // walls, rim, highlight: over the balls
inline constexpr std::string_view kTubeGlow = "Sprites/TubeGlow";    // white halo for a selected/hinted tube (tint it)
inline constexpr std::string_view kTick = "Sprites/Tick";            // sorted tube badge
inline constexpr std::string_view kCross = "Sprites/Cross";          // tutorial cross marker
inline constexpr std::string_view kConfetti = "Sprites/Confetti";    // white strip, tint per piece
inline constexpr std::string_view kConfettiCircle = "Sprites/ConfettiCircle";
inline constexpr std::string_view kKey = "Sprites/Key";
inline constexpr std::string_view kKeyInactive = "Sprites/KeyInactive";  // grey, for keys not held
inline constexpr std::string_view kHand = "Sprites/Hand";                // tutorial pointer, fingertip at top centre

// Rewards.
inline constexpr std::string_view kChestClosed = "Sprites/ChestClosed";
inline constexpr std::string_view kChestOpen = "Sprites/ChestOpen";
inline constexpr std::string_view kGem = "Sprites/Gem";
inline constexpr std::string_view kSpinWheel = "Sprites/SpinWheel";      // 8 segments, segment 0 centred at the top, clockwise
inline constexpr std::string_view kSpinPointer = "Sprites/SpinPointer";  // points down, tip at bottom centre
inline constexpr std::string_view kGiftClosed = "Sprites/GiftClosed";
inline constexpr std::string_view kGiftOpen = "Sprites/GiftOpen";
inline constexpr std::string_view kSunRays = "Sprites/SunRays";  // white rays behind a reward, turn it slowly
inline constexpr std::string_view kGlow = "Sprites/Glow";        // white soft disc

// Boosters.
inline constexpr std::string_view kBoosterUndo = "Sprites/BoosterUndo";
inline constexpr std::string_view kBoosterHint = "Sprites/BoosterHint";
inline constexpr std::string_view kBoosterAddTube = "Sprites/BoosterAddTube";
inline constexpr std::string_view kBoosterSkip = "Sprites/BoosterSkip";

// Stars of the level-complete panel.
inline constexpr std::string_view kStarFilled = "Sprites/StarFilled";
inline constexpr std::string_view kStarEmpty = "Sprites/StarEmpty";

// Buttons and panels. Buttons are 9-slice friendly with kButtonSlice px borders; the panels with
// kPanelSlice px borders (the shadow is inside the border).
inline constexpr std::string_view kButtonGreen = "Sprites/ButtonGreen";
inline constexpr std::string_view kButtonBlue = "Sprites/ButtonBlue";
inline constexpr std::string_view kButtonOrange = "Sprites/ButtonOrange";
inline constexpr std::string_view kButtonGrey = "Sprites/ButtonGrey";
inline constexpr std::string_view kButtonRound = "Sprites/ButtonRound";  // round blue base for icon buttons
inline constexpr std::string_view kPanel = "Sprites/Panel";              // light panel: use dark text (#3B3452)
inline constexpr std::string_view kPanelDark = "Sprites/PanelDark";      // translucent navy pill for HUD bars
inline constexpr std::string_view kProgressBack = "Sprites/ProgressBack";
inline constexpr std::string_view kProgressFill = "Sprites/ProgressFill";  // fill horizontally
inline constexpr std::string_view kTile = "Sprites/Tile";                  // store tile
inline constexpr std::string_view kTileCover = "Sprites/TileCover";        // "?" cover of a random unlock
inline constexpr std::string_view kCountBadge = "Sprites/CountBadge";      // red disc for booster counts
inline constexpr std::string_view kClose = "Sprites/Close";

// Icons. HUD currency icons are full colour; the rest are white glyphs for coloured buttons.
inline constexpr std::string_view kIconGem = "Sprites/IconGem";
inline constexpr std::string_view kIconCoin = "Sprites/IconCoin";
inline constexpr std::string_view kLock = "Sprites/Lock";
inline constexpr std::string_view kGear = "Sprites/Gear";
inline constexpr std::string_view kSoundOn = "Sprites/SoundOn";
inline constexpr std::string_view kSoundOff = "Sprites/SoundOff";
inline constexpr std::string_view kMusicOn = "Sprites/MusicOn";
inline constexpr std::string_view kMusicOff = "Sprites/MusicOff";
inline constexpr std::string_view kHome = "Sprites/Home";
inline constexpr std::string_view kPlay = "Sprites/Play";
inline constexpr std::string_view kReplay = "Sprites/Replay";
inline constexpr std::string_view kPause = "Sprites/Pause";
inline constexpr std::string_view kShop = "Sprites/Shop";
inline constexpr std::string_view kLevels = "Sprites/Levels";
inline constexpr std::string_view kVideo = "Sprites/Video";
inline constexpr std::string_view kNoAds = "Sprites/NoAds";
inline constexpr std::string_view kSymbolsIcon = "Sprites/Symbols";
inline constexpr std::string_view kLanguageIcon = "Sprites/Language";
inline constexpr std::string_view kGemPile = "Sprites/GemPile";  // the mega offer's picture

// The consent panel's accept button, enabled and disabled.
inline constexpr std::string_view kGdprOk = "GDPR/btn_gdpr_ok";
inline constexpr std::string_view kGdprOkGrey = "GDPR/btn_gdpr_ok_grey";

inline constexpr std::array kSprites = {
    kTube,         kTubeFront,    kTubeGlow,    kTick,         kCross,       kConfetti,       kConfettiCircle, kKey,
    kKeyInactive,  kHand,         kChestClosed, kChestOpen,    kGem,         kSpinWheel,      kSpinPointer,    kGiftClosed,
    kGiftOpen,     kSunRays,      kGlow,        kBoosterUndo,  kBoosterHint, kBoosterAddTube, kBoosterSkip,    kStarFilled,
    kStarEmpty,    kButtonGreen,  kButtonBlue,  kButtonOrange, kButtonGrey,  kButtonRound,    kPanel,          kPanelDark,
    kProgressBack, kProgressFill, kTile,        kTileCover,    kCountBadge,  kClose,          kIconGem,        kIconCoin,
    kLock,         kGear,         kSoundOn,     kSoundOff,     kMusicOn,     kMusicOff,       kHome,           kPlay,
    kReplay,       kPause,        kShop,        kLevels,       kVideo,       kNoAds,          kSymbolsIcon,    kLanguageIcon,
    kGemPile,      kGdprOk,       kGdprOkGrey};

// Tube geometry (all tube layers share this size): glass outer width 112 px centred, inner width
// 100 px, the inner bottom at kTubeInnerBottom; four 96 px balls fill it with headroom below the rim.
inline constexpr int kTubeWidth = 128;
inline constexpr int kTubeHeight = 456;
inline constexpr int kTubeInnerWidth = 100;
inline constexpr int kTubeInnerBottom = 440;
inline constexpr int kTubeRimTop = 12;

inline constexpr int kButtonSlice = 40;
inline constexpr int kPanelSlice = 72;

// Every path GenerateArt() produces, skins and backgrounds included.
std::vector<std::string> AllPicturePaths();

}  // namespace content::paths
