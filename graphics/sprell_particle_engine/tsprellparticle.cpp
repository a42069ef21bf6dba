/*
 * Simulates and draws particle effects made of ten emitters, and reads and writes their settings
 * as fixed-size binary records. An effect's Render goes through its emitters in turn: an active
 * one counts a frame, launches particles while its emission window is open, then moves, draws and
 * ages the living ones in a single pass. The emitters share one sprite sheet; without it the
 * particles go on moving unseen. Drawing state is saved before a pass and put back after it, so
 * the caller's settings survive.
 */
#include "graphics/sprell_particle_engine/tsprellparticle.h"

#include <cmath>
#include <cstdint>

#include "common/errors.h"
#include "graphics/gfxmath.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/files.h"
#include "platform/io/random.h"
#include "platform/io/stream.h"

std::unique_ptr<TImage> ParticleSprites;

namespace {

constexpr int kSheetFrames = 9;
constexpr int kSheetCell = 128;
// 27 floats, two ints and five floats: 34 values of 4 bytes make 136. X and Y are not stored.
constexpr int kRecordBytes = 136;

bool engineReady = false;

// A uniform value between -v and +v from the shared generator.
float Spread(float v) { return static_cast<float>(plat::Rnd(-static_cast<double>(v), static_cast<double>(v))); }

// A colour channel as the drawing layer takes it: held to 0..255 first, so
// that a drifting channel never meets an int conversion it cannot survive.
int Channel(float v) {
  // Written as a negated test so that NaN also ends here as 0. Otherwise -3.5 gives 0, 300 gives
  // 255 and 127.9 gives 127.
  if (!(v > 0.0f)) return 0;
  if (v > 255.0f) return 255;
  return static_cast<int>(v);
}

struct TDrawState {
  float Alpha, ScaleX, ScaleY, Rotation;
  int R, G, B, Blend;
  static TDrawState Save() {
    TDrawState s{};
    s.Alpha = plat::GetAlpha();
    plat::GetScale(s.ScaleX, s.ScaleY);
    s.Rotation = plat::GetRotation();
    plat::GetColor(s.R, s.G, s.B);
    s.Blend = plat::GetBlend();
    return s;
  }
  // The effect's Render passes false: an emitter that changed the blend mode has already put it
  // back itself.
  void Restore(bool blend) const {
    plat::SetAlpha(Alpha);
    plat::SetScale(ScaleX, ScaleY);
    plat::SetRotation(Rotation);
    plat::SetColor(R, G, B);
    if (blend) plat::SetBlend(Blend);
  }
};

// The stored fields of one record, in file order (RenderType and Image are
// the two ints at offsets 108 and 112).
template <class E, class Fn>
void ForEachFloatField(E& e, Fn fn) {
  // The order of these calls is the file layout. LoadFX and SaveFX both go through it, so moving,
  // adding or dropping a field makes existing effect files unreadable.
  fn(e.EmitterDelay), fn(e.EmitterDuration), fn(e.EmissionRate), fn(e.EmissionEachFrame);
  fn(e.SpeedX), fn(e.SpeedY), fn(e.SpeedVarX), fn(e.SpeedVarY);
  fn(e.SizeVar), fn(e.LaunchSize), fn(e.Grow), fn(e.MinSize), fn(e.MaxSize);
  fn(e.Alpha), fn(e.AlphaVar), fn(e.AlphaChange);
  fn(e.RotationSpeed), fn(e.RotationVar), fn(e.RotationStart);
  fn(e.StartOffsetX), fn(e.StartOffsetY), fn(e.StartOffsetVarX), fn(e.StartOffsetVarY);
  fn(e.ColorChangeR), fn(e.ColorChangeG), fn(e.ColorChangeB);
  fn(e.LifeTime);
}
template <class E, class Fn>
void ForEachTailField(E& e, Fn fn) {
  fn(e.ColorR), fn(e.ColorG), fn(e.ColorB), fn(e.GravityX), fn(e.GravityY);
}

// LoadFX uses its stream straight after the null check, so this must not return.
[[noreturn]] void Fatal(const std::string& message) { ccFatalError(message); }

}  // namespace

void SprellParticleEngineInit() {
  if (engineReady) return;
  engineReady = true;
  plat::AutoMidHandle(true);
}

// ---- TSprellParticle ----

void TSprellParticle::SetImage(const std::string& url) {
  // The old sheet goes first, so two sheets are not held at once and a failed load leaves a null
  // pointer rather than the old pictures.
  ParticleSprites.reset();
  ParticleSprites = plat::LoadAnimImage(ccDataPathCase(url), kSheetCell, kSheetCell, 0, kSheetFrames, DEFAULT_IMAGE_FLAGS);
  // Particles are drawn centred on their position whatever the loader's switch.
  if (ParticleSprites) ParticleSprites->MidHandle();
}

TSprellParticle TSprellParticle::Create(float x, float y, float zoom, float dx, float dy, float alpha, float r,
                                        float g, float b, float rotation_speed, float rotation) {
  TSprellParticle p;
  p.x = x, p.y = y, p.zoom = zoom, p.dx = dx, p.dy = dy, p.alpha = alpha;
  p.r = r, p.g = g, p.b = b;
  p.rotation_speed = rotation_speed;
  p.rotation = rotation;
  return p;
}

// ---- TEmitter ----

int TEmitter::Reset() {
  Particles.clear();
  return 0;
}

int TEmitter::Loop() {
  // Only the frame counter goes back; living particles finish their own lives. With delay 0 and
  // duration 10, frame 11 becomes 0 and the next Render counts it up to 1.
  if (static_cast<float>(Frame) > EmitterDelay + EmitterDuration) Frame = 0;
  return 0;
}

// Judged by the frame counter, not by the particle list. With delay 0, duration 10 and LifeTime
// 100 it turns true at frame 111; a particle launched at frame 10 was erased during frame 110.
bool TEmitter::Finished() const { return static_cast<float>(Frame) > EmitterDelay + EmitterDuration + LifeTime; }

// Frame and Particles stay as they are, since they are running state and not settings. A new
// setting has to be added here by hand or duplicated and loaded effects will lose it.
void TEmitter::CopySettings(const TEmitter& s) {
  X = s.X, Y = s.Y;
  EmitterDelay = s.EmitterDelay, EmitterDuration = s.EmitterDuration;
  EmissionRate = s.EmissionRate, EmissionEachFrame = s.EmissionEachFrame;
  Image = s.Image;
  SpeedX = s.SpeedX, SpeedY = s.SpeedY, SpeedVarX = s.SpeedVarX, SpeedVarY = s.SpeedVarY;
  LaunchSize = s.LaunchSize, SizeVar = s.SizeVar, Grow = s.Grow, MinSize = s.MinSize, MaxSize = s.MaxSize;
  Alpha = s.Alpha, AlphaVar = s.AlphaVar, AlphaChange = s.AlphaChange;
  RotationSpeed = s.RotationSpeed, RotationVar = s.RotationVar, RotationStart = s.RotationStart;
  ColorR = s.ColorR, ColorG = s.ColorG, ColorB = s.ColorB;
  ColorChangeR = s.ColorChangeR, ColorChangeG = s.ColorChangeG, ColorChangeB = s.ColorChangeB;
  StartOffsetX = s.StartOffsetX, StartOffsetY = s.StartOffsetY;
  StartOffsetVarX = s.StartOffsetVarX, StartOffsetVarY = s.StartOffsetVarY;
  GravityX = s.GravityX, GravityY = s.GravityY;
  LifeTime = s.LifeTime;
  RenderType = s.RenderType;
}

void TEmitter::Launch() {
  TSprellParticle p;
  // The random values are drawn in this order: spin, alpha, dy, dx, scale, y, x.
  p.rotation_speed = RotationSpeed + Spread(RotationVar);
  p.alpha = Alpha + Spread(AlphaVar);
  p.dy = SpeedY + Spread(SpeedVarY);
  p.dx = SpeedX + Spread(SpeedVarX);
  // The spread may push this outside MinSize..MaxSize; Render clamps it before the particle is
  // first drawn.
  p.zoom = LaunchSize + Spread(SizeVar);
  p.y = Y + StartOffsetY + Spread(StartOffsetVarY);
  p.x = X + StartOffsetX + Spread(StartOffsetVarX);
  p.r = ColorR, p.g = ColorG, p.b = ColorB;
  p.rotation = RotationStart;
  Particles.push_back(p);
}

int TEmitter::Render(float delta, bool emit) {
  // An emitter that is off does not count frames either, so its Finished may never turn true; the
  // effect's Finished therefore tests for RENDER_OFF separately.
  if (RenderType == RENDER_OFF) return 0;
  const TDrawState saved = TDrawState::Save();
  // Stops at the largest int, because signed overflow is undefined.
  if (Frame < 2147483647) ++Frame;
  const float frame = static_cast<float>(Frame);

  // An EmissionEachFrame of 0 means every frame (the remainder would be NaN).
  const bool onBeat = EmissionEachFrame == 0.0f || std::fmod(frame, EmissionEachFrame) == 0.0f;
  // Both ends of the window count: delay 5 and duration 10 allow frames 5 to 15, and an
  // EmissionEachFrame of 3 then launches at 6, 9, 12 and 15.
  if (emit && onBeat && frame <= EmitterDelay + EmitterDuration && frame >= EmitterDelay) {
    // Int(rate) + 1, truncated toward zero, held to what one frame may launch.
    const double wanted = std::trunc(static_cast<double>(EmissionRate)) + 1.0;
    // A rate of 2.7 launches 3, a rate of 0 launches 1, and -1 or less launches none. The limits
    // are tested on the double, before the cast, because a huge rate would not fit an int.
    int count = wanted > MAX_LAUNCH_PER_FRAME ? MAX_LAUNCH_PER_FRAME : wanted < 0 ? 0 : static_cast<int>(wanted);
    const int room = MAX_LIVE_PARTICLES - static_cast<int>(Particles.size());
    if (count > room) count = room < 0 ? 0 : room;
    for (int i = 0; i < count; ++i) Launch();
  }

  switch (RenderType) {
    case RENDER_ALPHA: plat::SetBlend(plat::ALPHABLEND); break;
    case RENDER_ADD: plat::SetBlend(plat::LIGHTBLEND); break;
    case RENDER_MUL: plat::SetBlend(plat::SHADEBLEND); break;
    default: break;  // the caller's blend mode stays in force
  }
  // A frame outside the sheet draws nothing; the particles still move and age.
  const TImage* sheet = ParticleSprites.get();
  const bool drawable = sheet && Image >= 0 && Image < kSheetFrames && Image < sheet->Frames();

  for (auto it = Particles.begin(); it != Particles.end();) {
    TSprellParticle& p = *it;
    // Clamping here also catches the growth added at the end of the previous pass. If MinSize
    // exceeds MaxSize, the second test wins and the size is MaxSize.
    if (p.zoom < MinSize) p.zoom = MinSize;
    if (p.zoom > MaxSize) p.zoom = MaxSize;
    // The position moves by the velocity from before this frame's gravity, which shows only in the
    // next frame.
    p.x += p.dx * delta;
    p.y += p.dy * delta;
    p.dx += GravityX * delta;
    p.dy += GravityY * delta;
    if (drawable) {
      plat::SetAlpha(p.alpha);
      plat::SetScale(p.zoom, p.zoom);
      plat::SetColor(Channel(p.r), Channel(p.g), Channel(p.b));
      plat::SetRotation(p.rotation);
      plat::DrawImage(*sheet, p.x, p.y, Image);
    }
    // Colour, alpha, rotation and size drift after drawing, so the first picture of a particle
    // shows its launch values.
    p.r += ColorChangeR * delta;
    p.g += ColorChangeG * delta;
    p.b += ColorChangeB * delta;
    p.alpha += AlphaChange * delta;
    p.rotation += p.rotation_speed * delta;
    p.zoom += Grow * delta;
    // Age counts renders and is not scaled by delta. With LifeTime 100 a particle is drawn 101
    // times and then erased.
    if (p.frame < 2147483647) ++p.frame;
    if (static_cast<float>(p.frame) > LifeTime)
      it = Particles.erase(it);
    else
      ++it;
  }
  saved.Restore(true);
  return 0;
}

// ---- TSprellParticleFX ----

std::unique_ptr<TSprellParticleFX> TSprellParticleFX::DuplicateFrom(const TSprellParticleFX& source) {
  auto fx = std::make_unique<TSprellParticleFX>();
  fx->LoopFX = source.LoopFX;
  fx->Running = source.Running;
  // Only settings are copied, so the duplicate starts at frame 0 with no particles, even if the
  // source is in full swing.
  for (size_t i = 0; i < fx->Emitter.size(); ++i) fx->Emitter[i].CopySettings(source.Emitter[i]);
  return fx;
}

int TSprellParticleFX::SetLoop(bool loop) {
  LoopFX = loop;
  return 0;
}

int TSprellParticleFX::MoveTo(float x, float y) {
  // Particles hold absolute positions: those already launched stay on their course, and only new
  // ones start from the new place.
  for (auto& e : Emitter) e.X = x, e.Y = y;
  return 0;
}

int TSprellParticleFX::Render(float delta, bool emit) {
  const TDrawState saved = TDrawState::Save();
  // A stopped effect is neither drawn nor aged; its particles wait where they are and reappear
  // after Restart.
  if (Running) {
    for (auto& e : Emitter) {
      e.Render(delta, emit);
      if (LoopFX) e.Loop();
    }
  }
  saved.Restore(false);
  return 0;
}

bool TSprellParticleFX::Finished() const {
  int done = 0;
  for (const auto& e : Emitter)
    if (e.Finished() || e.RenderType == TEmitter::RENDER_OFF) ++done;
  return done >= 9;
}

std::unique_ptr<TSprellParticleFX> TSprellParticleFX::Load(const std::string& url, bool loop) {
  auto fx = std::make_unique<TSprellParticleFX>();
  fx->LoadFX(url);
  fx->LoopFX = loop;
  return fx;
}

int TSprellParticleFX::Stop() {
  Running = false;
  return 0;
}

int TSprellParticleFX::Restart() {
  // Rewinds the timing but keeps living particles. Call Reset as well for a clean start, since
  // that clears them and leaves the frame counters alone.
  for (auto& e : Emitter) e.Frame = 0;
  Running = true;
  return 0;
}

int TSprellParticleFX::Reset() {
  for (auto& e : Emitter) e.Reset();
  return 0;
}

int TSprellParticleFX::LoadFX(const std::string& url) {
  auto stream = plat::ReadFile(url);
  if (!stream) Fatal("Could not load Particle FX");
  std::array<TEmitter, 10> read;
  bool finite = true;
  auto readFloat = [&](float& field) {
    field = stream->ReadFloat();
    finite = finite && std::isfinite(field);
  };
  for (auto& e : read) {
    ForEachFloatField(e, readFloat);
    e.RenderType = stream->ReadInt();
    e.Image = stream->ReadInt();
    ForEachTailField(e, readFloat);
  }
  if (!finite) Fatal("Could not load Particle FX");
  for (size_t i = 0; i < Emitter.size(); ++i) {
    // The records hold no position, so the freshly read emitters carry the default X and Y. The
    // current ones are kept across the copy, and an effect that was already placed stays there.
    const float x = Emitter[i].X, y = Emitter[i].Y;
    Emitter[i].CopySettings(read[i]);
    Emitter[i].X = x, Emitter[i].Y = y;
  }
  return 0;
}

int TSprellParticleFX::SaveFX(const std::string& url) {
  const bool written = plat::AtomicWriteStream(plat::StripStreamPrefixes(url), [&](TStream& out) {
    for (auto& e : Emitter) {
      auto writeFloat = [&](const float& field) { out.WriteFloat(field); };
      ForEachFloatField(e, writeFloat);
      out.WriteInt(e.RenderType);
      out.WriteInt(e.Image);
      ForEachTailField(e, writeFloat);
    }
    // The write counts as good only if exactly 136 * 10 = 1360 bytes went out, which also catches
    // a field list that no longer matches kRecordBytes.
    return out.Pos() == static_cast<int64_t>(kRecordBytes) * 10;
  });
  if (!written) Fatal("Could not save Particle FX");
  return 0;
}
