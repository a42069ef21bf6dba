#pragma once
// The particle effect engine: small stand-alone effects described by ".par"
// files. An effect is a fixed set of ten emitters; each launches particles
// drawn from one shared sheet of nine 128 x 128 frames, tinted, scaled,
// rotated and faded with their own timing, speed, spread, gravity and blend
// mode. Effects advance inside Render, once per drawn frame. The engine knows
// nothing of the game: it uses only the drawing layer, streams, the shared
// random generator and the error report.
#include <array>
#include <list>
#include <memory>
#include <string>

class TImage;

// Runs once before any image is loaded (a second call does nothing): every
// image loaded afterwards, the particle sheet among them, gets its handle at
// the centre of each frame.
void SprellParticleEngineInit();

// The particle sheet; null until TSprellParticle::SetImage loads it.
extern std::unique_ptr<TImage> ParticleSprites;

class TSprellParticle {
 public:
  float x = 0, y = 0;
  float zoom = 1.0f;
  float alpha = 0;
  float dx = 0, dy = 0;
  float r = 0, g = 0, b = 0;
  float rotation = 0;
  float rotation_speed = 0;
  int frame = 0;  // times rendered

  // Loads the sheet (9 frames of 128 x 128) and releases the previous one. A
  // sheet that cannot be loaded leaves none, and the engine then draws nothing.
  static void SetImage(const std::string& url);
  static TSprellParticle Create(float x, float y, float zoom, float dx, float dy, float alpha, float r, float g,
                                float b, float rotation_speed, float rotation);
};

class TEmitter {
 public:
  static constexpr int RENDER_ALPHA = 0;
  static constexpr int RENDER_ADD = 1;
  static constexpr int RENDER_MUL = 2;
  static constexpr int RENDER_OFF = 3;
  // Damaged or extreme settings cannot flood the frame: at most this many
  // launches per frame and this many live particles per emitter.
  static constexpr int MAX_LAUNCH_PER_FRAME = 256;
  static constexpr int MAX_LIVE_PARTICLES = 4096;

  int Frame = 0;
  std::list<TSprellParticle> Particles;
  // Settings: the 36 fields from X to RenderType.
  float X = 220, Y = 330;
  float EmitterDelay = 0;
  float EmitterDuration = 10;
  float EmissionRate = 1.0f;
  float EmissionEachFrame = 1.0f;
  int Image = 4;
  float SpeedX = 0, SpeedY = 0;
  float SpeedVarX = 0, SpeedVarY = 0;
  float LaunchSize = 1.0f;
  float SizeVar = 0;
  float Grow = 0;
  float MinSize = 0, MaxSize = 1.0f;
  float Alpha = 1.0f;
  float AlphaVar = 0;
  float AlphaChange = 0;
  float RotationSpeed = 0;
  float RotationVar = 0;
  float RotationStart = 0;
  float ColorR = 255, ColorG = 255, ColorB = 255;
  float ColorChangeR = 0, ColorChangeG = 0, ColorChangeB = 0;
  float StartOffsetX = 0, StartOffsetY = 0;
  float StartOffsetVarX = 0, StartOffsetVarY = 0;
  float GravityX = 0, GravityY = 0;
  float LifeTime = 100;
  int RenderType = RENDER_OFF;

  int Reset();
  int Loop();
  bool Finished() const;
  int Render(float delta, bool emit);
  // Copies the 36 settings of another emitter.
  void CopySettings(const TEmitter& source);

 private:
  void Launch();
};

class TSprellParticleFX {
 public:
  std::array<TEmitter, 10> Emitter;
  bool LoopFX = false;
  bool Running = true;

  static std::unique_ptr<TSprellParticleFX> DuplicateFrom(const TSprellParticleFX& source);
  int SetLoop(bool loop);
  int MoveTo(float x, float y);
  int Render(float delta, bool emit);
  // True when at least nine of the ten emitters are finished or off.
  bool Finished() const;
  static std::unique_ptr<TSprellParticleFX> Load(const std::string& url, bool loop);
  int Stop();
  int Restart();
  int Reset();
  // Reads the ten 136-byte emitter records. Fatal "Could not load Particle FX"
  // when the file cannot be opened or holds a value that is not a finite
  // number; a file cut short ends in the stream's read error. The emitters
  // change only when the whole file was good.
  int LoadFX(const std::string& url);
  // Writes the ten records; fatal "Could not save Particle FX" on failure.
  int SaveFX(const std::string& url);
};
