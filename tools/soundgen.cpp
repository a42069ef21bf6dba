// Synthesises the game's sound effects, splash jingle and two music tracks.
// Everything is computed from fixed seeds, so every build gives the same bytes.
//
// Usage: tarnwick_soundgen effects SOUND_DIR
//        tarnwick_soundgen music NUMBER OUT.ogg
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datakit/audio_io.h"

namespace {

// Renders sound by adding voices into mono float buffers at 44100 samples a second, then scales
// the result to a chosen peak and hands it to the datakit writers. main picks one of two paths:
// Effects fills a folder with short sounds, while Music composes one stereo track bar by bar. Both
// build on AddTone, which mixes into an existing buffer from a start time in seconds, so sounds
// can overlap. Randomness comes from Lcg objects passed by reference, so the order of calls that
// draw from one generator is part of the result.
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

struct Lcg {
  std::uint32_t s;
  explicit Lcg(std::uint32_t seed) : s(seed) {}
  double Next() {  // 0..1
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in a generator of this kind, and
    // divides the other 24 by 2^24. The result can be 0 but never reaches 1.
    return double(s >> 8) / double(1u << 24);
  }
  double Signed() { return Next() * 2 - 1; }
};

using Mono = std::vector<float>;
// The length is cut to whole samples: 3.5 seconds gives 154350. The tone and noise helpers don't
// grow the buffer, so this fixes how long a sound can be.
Mono Silence(double seconds) { return Mono(static_cast<std::size_t>(seconds * kRate), 0.0f); }

// Equal temperament around note 69 = 440 Hz: 12 more doubles it, so 81 gives 880 Hz. Fractional
// notes work too.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A struck bell/piano-like tone: a few partials with their own decays.
void AddTone(Mono& out, double start, double freq, double len, double amp, double decay, double bright = 0.3) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(len * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // Ramps of 6 ms in and 50 ms out bring the tone from and to zero, since a sudden step in the
    // wave would be heard as a click.
    const double attack = std::min(1.0, t / 0.006);
    const double release = std::min(1.0, (len - t) / 0.05);
    const double env = attack * std::max(0.0, release) * std::exp(-t * decay);
    // The second and third harmonics carry their own decay on top of the one in env, so they die
    // 2.5 and 3.5 times as fast as the fundamental and the tone grows duller as it rings.
    const double v = std::sin(kTau * freq * t) + bright * std::exp(-t * decay * 1.5) * std::sin(kTau * 2 * freq * t) +
                     0.5 * bright * std::exp(-t * decay * 2.5) * std::sin(kTau * 3 * freq * t);
    out[first + i] += static_cast<float>(amp * env * v);
  }
}

// Noise through a one-pole low-pass and high-pass, shaped by an envelope.
void AddNoise(Mono& out, double start, double len, double amp, double lowCut, double highCut, Lcg& rnd, double attack,
              double decay) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(len * kRate);
  // Turns a cutoff in Hz into the share of the gap a one-pole filter closes per sample: 1500 Hz
  // gives about 0.19. The low-pass takes highCut and the high-pass lowCut, as these are the edges
  // of the band that is kept.
  const double aLow = 1 - std::exp(-kTau * highCut / kRate);
  const double aHigh = 1 - std::exp(-kTau * lowCut / kRate);
  double lp = 0, hp = 0;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    lp += aLow * (rnd.Signed() - lp);
    // hp follows the part of lp below lowCut, so lp - hp leaves the band between the two cutoffs.
    // One random number is drawn per sample written, so a change of length shifts what later users
    // of the same generator get.
    hp += aHigh * (lp - hp);
    const double env = std::min(1.0, t / attack) * std::exp(-t * decay) * std::min(1.0, (len - t) / 0.01);
    out[first + i] += static_cast<float>(amp * env * (lp - hp));
  }
}

// Scales so that the largest absolute sample equals peak, raising quiet sounds as well as lowering
// loud ones. This is why amplitudes elsewhere matter only relative to each other within a sound.
// An all-zero buffer is left alone to avoid dividing by zero.
void Normalise(Mono& m, double peak) {
  float top = 0;
  for (float v : m) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  const float k = static_cast<float>(peak / top);
  for (float& v : m) v *= k;
}

// Takes the buffer by value, so normalising changes this copy and not the caller's samples.
bool SaveWav(const std::string& path, Mono m, double peak) {
  Normalise(m, peak);
  datakit::PcmSound s;
  s.rate = kRate;
  s.channels = 1;
  s.samples = std::move(m);
  return datakit::WriteWav(path, s);
}
bool SaveOgg(const std::string& path, Mono m, double peak) {
  Normalise(m, peak);
  datakit::PcmSound s;
  s.rate = kRate;
  s.channels = 1;
  s.samples = std::move(m);
  return datakit::WriteOgg(path, s, 0.4f);
}

// Sums independent clappers, each with its own rate, pitch and starting moment, so the claps
// spread out instead of falling together.
Mono Applause(double seconds, int clappers, std::uint32_t seed) {
  Mono m = Silence(seconds);
  Lcg rnd(seed);
  for (int c = 0; c < clappers; ++c) {
    const double rate = 3.5 + rnd.Next() * 2.5;  // claps per second
    const double centre = 800 + rnd.Next() * 1600;
    double t = rnd.Next() * 0.3;
    // Each clap lasts 0.05 s, so stopping here lets the last one finish inside the buffer.
    while (t < seconds - 0.05) {
      // The crowd fades out over the last third.
      const double fade = std::min(1.0, (seconds - t) / (seconds / 3));
      AddNoise(m, t, 0.05, 0.5 * fade * (0.6 + 0.4 * rnd.Next()), centre * 0.5, centre * 2.5, rnd, 0.001, 70);
      // Varies each gap by up to 20 percent: at 5 claps a second the next comes after 0.16 to 0.24
      // s.
      t += (1.0 / rate) * (0.8 + 0.4 * rnd.Next());
    }
  }
  return m;
}

bool Effects(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  bool ok = true;
  // Shared by the click, knock, flick and swish blocks in turn, so adding, removing or reordering
  // noise in one changes the bytes of those after it. The applause uses seeds of its own.
  Lcg rnd(1234);
  {  // button press: a crisp tick with a little body
    Mono m = Silence(0.08);
    AddNoise(m, 0, 0.03, 0.6, 1500, 9000, rnd, 0.0005, 160);
    AddTone(m, 0, 1650, 0.06, 0.5, 70, 0.2);
    // The &= always evaluates the save, so one failed file doesn't stop the rest from being
    // written, yet the final result is still false.
    ok &= SaveWav(dir + "/buttonclick.wav", m, 0.7);
  }
  {  // pointer over a button: a very soft high blip
    Mono m = Silence(0.06);
    AddTone(m, 0, 2637, 0.05, 0.3, 90, 0.1);
    ok &= SaveWav(dir + "/buttonmo.wav", m, 0.35);
  }
  {  // card laid down: a soft wooden knock
    Mono m = Silence(0.12);
    AddNoise(m, 0, 0.05, 0.7, 300, 3500, rnd, 0.0008, 90);
    AddTone(m, 0, 196, 0.1, 0.6, 45, 0.4);
    ok &= SaveWav(dir + "/buttonclick2.wav", m, 0.75);
  }
  {  // card turned or dealt: a short paper flick
    Mono m = Silence(0.12);
    AddNoise(m, 0, 0.1, 0.8, 1200, 7000, rnd, 0.004, 45);
    ok &= SaveOgg(dir + "/buttonclick3.ogg", m, 0.6);
  }
  {  // bonus: a rising golden arpeggio
    Mono m = Silence(1.1);
    const double notes[] = {72, 76, 79, 84, 88};
    // Each note starts 0.07 s later and is shorter by the same amount, so all five end together at
    // 0.9 s.
    for (int i = 0; i < 5; ++i) AddTone(m, i * 0.07, Midi(notes[i]), 0.9 - i * 0.07, 0.45, 5, 0.45);
    AddTone(m, 0.35, Midi(96), 0.7, 0.15, 6, 0.1);
    ok &= SaveOgg(dir + "/bonus.ogg", m, 0.8);
  }
  ok &= SaveOgg(dir + "/applause.ogg", Applause(3.5, 28, 77), 0.8);
  ok &= SaveOgg(dir + "/applause2.ogg", Applause(2.2, 14, 78), 0.7);
  {  // refused move: two low descending tones
    Mono m = Silence(0.32);
    for (int k = 0; k < 2; ++k) {
      const double f = k == 0 ? 233 : 185;
      // The second tone starts at 0.14 s, 20 ms before the first ends, and stops at 0.30 s. That
      // stays inside the 0.32 s buffer, which matters because the loop below has no bounds check.
      const auto first = static_cast<std::size_t>(k * 0.14 * kRate);
      for (std::size_t i = 0; i < static_cast<std::size_t>(0.16 * kRate); ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.005) * std::min(1.0, (0.16 - t) / 0.03);
        // A softened square: odd harmonics only.
        double v = 0;
        for (int h = 1; h <= 7; h += 2) v += std::sin(kTau * f * h * t) / h;
        m[first + i] += static_cast<float>(0.5 * env * v);
      }
    }
    ok &= SaveWav(dir + "/invalid.wav", m, 0.6);
  }
  {  // swish: a noise sweep that rises and falls
    Mono m = Silence(0.35);
    double lp = 0, hp = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
      const double t = double(i) / kRate;
      const double u = t / 0.35;
      // The cutoff climbs from 600 Hz to 5600 Hz halfway through and falls back, so the filter
      // share has to be worked out again for each sample.
      const double cut = 600 + 5000 * std::sin(M_PI * u);
      const double a = 1 - std::exp(-kTau * cut / kRate);
      lp += a * (rnd.Signed() - lp);
      hp += (1 - std::exp(-kTau * 250.0 / kRate)) * (lp - hp);
      m[i] = static_cast<float>(std::sin(M_PI * u) * std::sin(M_PI * u) * (lp - hp));
    }
    ok &= SaveWav(dir + "/swish.wav", m, 0.6);
  }
  {  // hints: two gentle bells
    Mono m = Silence(0.6);
    AddTone(m, 0, Midi(81), 0.6, 0.5, 7, 0.35);
    ok &= SaveWav(dir + "/hint1.wav", m, 0.55);
    Mono n = Silence(0.6);
    AddTone(n, 0, Midi(88), 0.6, 0.5, 7, 0.35);
    AddTone(n, 0.08, Midi(93), 0.5, 0.3, 8, 0.2);
    ok &= SaveWav(dir + "/hint2.wav", n, 0.55);
  }
  {  // splash: a warm major chord that swells and rings out
    Mono m = Silence(2.6);
    const double chord[] = {48, 55, 60, 64, 67, 72, 76};
    for (int i = 0; i < 7; ++i) AddTone(m, i * 0.05, Midi(chord[i]), 2.5 - i * 0.05, 0.3, 1.4, 0.3);
    ok &= SaveWav(dir + "/splash.wav", m, 0.7);
  }
  return ok;
}

// ---- Music ----
// A gentle piece: pad chords, a walking bass, an arpeggio and a melody that
// moves by steps over the chord tones, with a small stereo room.
struct Piece {
  double bpm;
  int key;                               // MIDI note of the tonic
  // Needs at least one chord, and two intervals in the first: Music takes the bar number modulo
  // the chord count and starts the melody from chords[0][1].
  std::vector<std::vector<int>> chords;  // intervals from the tonic
  int bars;
  std::uint32_t seed;
};

// Mixes a mono part into both channels; pan runs from 0 for left to 1 for right. The squares of
// the two gains add up to 1, so loudness holds across positions: 0.5 gives about 0.71 each. r must
// be as long as l, as only l is checked.
void Voice(std::vector<float>& l, std::vector<float>& r, double pan, const Mono& m) {
  const float gl = static_cast<float>(std::cos(pan * M_PI / 2)), gr = static_cast<float>(std::sin(pan * M_PI / 2));
  for (std::size_t i = 0; i < m.size() && i < l.size(); ++i) {
    l[i] += gl * m[i];
    r[i] += gr * m[i];
  }
}

// A sustained tone with 0.4 s ramps and no decay. The copy at 1.003 times the pitch drifts against
// the first and makes a slow beat, about 0.66 Hz at 220 Hz.
void AddPad(Mono& out, double start, double freq, double len, double amp) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(len * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double env = std::min(1.0, t / 0.4) * std::min(1.0, (len - t) / 0.4);
    const double v =
        std::sin(kTau * freq * t) + std::sin(kTau * freq * 1.003 * t) * 0.7 + 0.2 * std::sin(kTau * freq * 2.001 * t);
    out[first + i] += static_cast<float>(amp * env * v);
  }
}

bool Music(int number, const std::string& path) {
  const Piece piece =
      number == 1
          ? Piece{92, 60, {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}, 40, 11}
          : Piece{84,
                  65,
                  {{2, 5, 9}, {-5, -1, 2}, {0, 4, 7}, {-7, -3, 0}, {-3, 0, 4}, {2, 5, 9}, {-5, -1, 2, 5}, {0, 4, 7}},
                  40,
                  23};
  const double beat = 60.0 / piece.bpm;
  const double bar = 4 * beat;
  // The extra 3 s lets the last notes ring and matches the closing fade below. For the first
  // piece, 40 bars at 92 beats a minute take about 104.3 s, so the track lasts about 107.3 s.
  const double seconds = piece.bars * bar + 3.0;
  Mono pad = Silence(seconds), bass = Silence(seconds), arp = Silence(seconds), melody = Silence(seconds);
  Lcg rnd(piece.seed);
  int melodyNote = piece.key + 12 + piece.chords[0][1];
  for (int b = 0; b < piece.bars; ++b) {
    const auto& chord = piece.chords[static_cast<std::size_t>(b) % piece.chords.size()];
    const double t0 = b * bar;
    const bool intro = b < 2, outro = b >= piece.bars - 2;
    // Held 0.3 s into the next bar so that the ramps of neighbouring chords overlap and leave no
    // gap.
    for (int iv : chord) AddPad(pad, t0, Midi(piece.key + iv), bar + 0.3, 0.10);
    // In C++ the remainder of a negative number is negative, so 12 is added and the remainder
    // taken again: -7 becomes 5, and with key 60 the bass plays 41.
    const int root = piece.key - 24 + ((chord[0] % 12) + 12) % 12;
    if (!intro) {
      AddTone(bass, t0, Midi(root), beat * 1.9, 0.5, 1.8, 0.15);
      AddTone(bass, t0 + 2 * beat, Midi(root + 7), beat * 1.9, 0.4, 1.8, 0.15);
    }
    // Eighth-note arpeggio over two octaves.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int e = 0; e < 8 && !outro; ++e) {
      const int idx = pattern[e];
      // Index 3 is the fourth tone of a four-note chord; a triad has none, so its first tone an
      // octave up stands in.
      const int note =
          piece.key + (idx < static_cast<int>(chord.size()) ? chord[static_cast<std::size_t>(idx)] : chord[0] + 12);
      AddTone(arp, t0 + e * beat / 2, Midi(note + 12), beat * 0.9, 0.16, 3.5, 0.25);
    }
    // Melody: in the middle section, phrases of four bars with rests.
    if (!intro && !outro && (b / 4) % 3 != 2) {
      int steps = (b % 4 == 3) ? 2 : 4;
      for (int s = 0; s < steps; ++s) {
        const double len = 4.0 / steps * beat;
        // Step towards a chord tone near the current note.
        const int target = piece.key + 12 + chord[static_cast<std::size_t>(rnd.Next() * chord.size()) % chord.size()] +
                           (rnd.Next() < 0.3 ? 12 : 0);
        // A leap of more than 7 semitones is replaced by a step of 2 towards the target, which may
        // land outside the chord: from 76 with target 84 the melody goes to 78.
        if (std::abs(target - melodyNote) > 7)
          melodyNote += (target > melodyNote) ? 2 : -2;
        else
          melodyNote = target;
        // Keeps the melody in a fixed range above the tonic, 67 to 86 for key 60.
        melodyNote = std::clamp(melodyNote, piece.key + 7, piece.key + 26);
        AddTone(melody, t0 + s * len, Midi(melodyNote), len * 0.98, 0.32, 1.6, 0.35);
      }
    }
  }
  std::vector<float> l(pad.size(), 0), r(pad.size(), 0);
  Voice(l, r, 0.5, pad);
  Voice(l, r, 0.45, bass);
  Voice(l, r, 0.7, arp);
  Voice(l, r, 0.35, melody);
  // Room: a few cross-fed echoes, quiet.
  const int delays[4] = {1447, 2311, 3307, 4493};
  // Echoes are read from the dry l and r and added to these copies, so they don't feed one
  // another. Each side gets the other's signal, 33 to 102 ms late, with gains falling from 0.16 to
  // 0.07.
  std::vector<float> wl = l, wr = r;
  for (int k = 0; k < 4; ++k) {
    const float g = 0.16f - 0.03f * k;
    for (std::size_t i = static_cast<std::size_t>(delays[k]); i < l.size(); ++i) {
      wl[i] += g * r[i - static_cast<std::size_t>(delays[k])];
      wr[i] += g * l[i - static_cast<std::size_t>(delays[k])];
    }
  }
  // Fades at both ends, then normalise.
  float top = 0;
  for (std::size_t i = 0; i < wl.size(); ++i) {
    const double t = double(i) / kRate;
    const double fade = std::min(1.0, t / 1.5) * std::min(1.0, (seconds - t) / 3.0);
    wl[i] = static_cast<float>(wl[i] * fade);
    wr[i] = static_cast<float>(wr[i] * fade);
    // The peak is taken after the fades and over both channels, so one common factor brings it to
    // 0.8 without shifting the stereo balance.
    top = std::max({top, std::fabs(wl[i]), std::fabs(wr[i])});
  }
  datakit::PcmSound s;
  s.rate = kRate;
  s.channels = 2;
  s.samples.resize(wl.size() * 2);
  const float k = top > 0 ? 0.8f / top : 1.0f;
  for (std::size_t i = 0; i < wl.size(); ++i) {
    // Samples are interleaved, left then right, for the two-channel sound.
    s.samples[2 * i] = wl[i] * k;
    s.samples[2 * i + 1] = wr[i] * k;
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return datakit::WriteOgg(path, s, 0.3f);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  bool ok = false;
  if (mode == "effects" && argc == 3) {
    ok = Effects(argv[2]);
  } else if (mode == "music" && argc == 4) {
    ok = Music(std::atoi(argv[2]), argv[3]);
  } else {
    std::fprintf(stderr, "usage: %s effects DIR | music N OUT.ogg\n", argv[0]);
    // Wrong arguments return 2, while a failed write returns 1, so a calling build can tell them
    // apart.
    return 2;
  }
  if (!ok) std::fprintf(stderr, "soundgen: writing failed\n");
  return ok ? 0 : 1;
}
