/*
 * Loads every configured sound, then drives OpenAL: one-shot cues go to a bounded pool of sources,
 * while ambience, jetpack thrust and the game-over sting each keep a dedicated source. Sound files
 * are decoded into clips before the device opens and turned into buffers only once it has, so each
 * Sound's buffer index stays valid. Events and per-frame motion go to the SoundDirector, which
 * fills the shared cue list that play turns into sources. Pausing, new rounds, game over and
 * volume changes all work on the same dedicated sources, and readVolumes rescales every source by
 * its recorded gain.
 */
#include "sound/SoundManager.h"

#include <AL/al.h>

#include <algorithm>
#include <iostream>

#include "config/Config.h"

namespace {

// Every sound the game plays, by the middle part of its keys.
const char* const kSounds[] = {"shot",    "empty",    "reload", "hit",      "hurt",        "jetpack", "landing",
                               "footstep", "call",    "ambience", "gameover", "enemy.death"};

}  // namespace

SoundManager::SoundManager() {
  const Config& config = Config::instance();
  // Returning here leaves device and pool empty, so isPlaying is false and play ignores every cue.
  if (!config.isOn("sound.enabled")) return;
  // Before the device exists isPlaying is false, so readVolumes stores the levels and returns
  // before touching any source.
  readVolumes();  // no device yet: only the keys
  // A negative source count is clamped to none, which leaves the pool with no slot for one-shots.
  const std::int32_t sourceTotal = std::max(config.getInt("sound.sources"), 0);
  referenceDistance = config.getFloat("sound.distance.reference");
  director = std::make_unique<SoundDirector>(config.getFloat("sound.footstep.interval"));

  // Reads a sound's file once, however many names share it.
  std::map<std::string, std::size_t> loaded;
  auto add = [&](const std::string& name, const std::string& prefix) {
    Sound sound;
    sound.file = config.getString(prefix + ".file");
    sound.gain = std::max(config.getFloat(prefix + ".volume"), 0.0f);
    const auto known = loaded.find(sound.file);
    if (known == loaded.end()) {
      clips.push_back(SoundClip::load(sound.file));
      sound.buffer = clips.size() - 1;
      // Two names with the same file share one clip: with "hit" and "hurt" on one file, both get
      // buffer 3 if that file was the fourth one read.
      loaded.emplace(sound.file, sound.buffer);
    } else {
      sound.buffer = known->second;
    }
    sounds[name] = sound;
  };
  for (const char* name : kSounds) add(name, std::string("sound.") + name);
  // Each enemy type may have a death sound of its own; the others use "enemy.death".
  const std::int32_t types = config.getInt("enemy.types");
  for (std::int32_t i = 1; i <= types; ++i) {
    const std::string type = config.getString("enemy.type." + std::to_string(i));
    // A type's own death sound is keyed "<type>.death"; types without the file key get no entry of
    // their own.
    if (config.hasKey("sound." + type + ".death.file")) add(type + ".death", "sound." + type + ".death");
  }

  device = std::make_unique<AudioDevice>();
  if (!device->isOpen()) {
    std::cerr << "SOUND: no audio device, playing silently." << std::endl;
    device.reset();
    // Sounds stay in the map, but with no device or pool nothing plays them.
    clips.clear();
    return;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Buffers are filled in clip order, so buffer i holds clip i and each Sound's index carries
  // over.
  for (const SoundClip& clip : clips) buffers.emplace_back(AlBuffer::create()).fill(clip.samples, clip.rate);
  clips.clear();
  for (std::int32_t i = 0; i < sourceTotal; ++i) sources.push_back(AlSource::create());
  // One recorded gain per pooled source, read by readVolumes to rescale it.
  sourceGains.assign(sources.size(), 0.0f);
  pool = std::make_unique<SourcePool>(sources.size());
  ambience = AlSource::create();
  thrust = AlSource::create();
  sting = AlSource::create();
  alListenerf(AL_GAIN, master);
  // Relative at the origin, the ambience stays at the listener wherever the camera goes.
  startLoop(ambience, sounds.at("ambience"), true);
}

SoundManager::~SoundManager() {
  // Sources before the buffers they play, buffers before the context.
  sting = AlSource();
  thrust = AlSource();
  ambience = AlSource();
  sources.clear();
  buffers.clear();
  device.reset();
}

const SoundManager::Sound* SoundManager::find(const std::string& name) const {
  const auto found = sounds.find(name);
  return found == sounds.end() ? nullptr : &found->second;
}

void SoundManager::startLoop(AlSource& source, const Sound& sound, bool relative) {
  const ALuint id = source.name();
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffers.at(sound.buffer).name()));
  alSourcei(id, AL_LOOPING, AL_TRUE);
  alSourcei(id, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(id, AL_REFERENCE_DISTANCE, referenceDistance);
  // The ambience source is told apart by identity and scaled by the ambience mix; thrust and every
  // other loop use the effects mix.
  alSourcef(id, AL_GAIN, &source == &ambience ? sound.gain * ambienceMix : effectGain(sound));
  alSourcePlay(id);
}

void SoundManager::play(const SoundCue& cue) {
  const Sound* sound = find(cue.sound);
  if (sound == nullptr || !pool) return;
  // The pool picks a slot, asking this callback whether a source is still busy; with no slot the
  // cue is dropped.
  const auto slot = pool->acquire([this](std::size_t i) { return sources[i].busy(); });
  if (!slot) return;
  const ALuint id = sources[*slot].name();
  // Stopped first because OpenAL does not accept a new buffer on a playing source.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffers.at(sound->buffer).name()));
  alSourcei(id, AL_LOOPING, AL_FALSE);
  alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(id, AL_POSITION, cue.position.x, cue.position.y, cue.position.z);
  alSourcef(id, AL_REFERENCE_DISTANCE, referenceDistance);
  alSourcef(id, AL_GAIN, effectGain(*sound));
  // Stores the sound's own gain, not the mixed one, so a later effects change can be applied to
  // it.
  sourceGains[*slot] = sound->gain;
  alSourcePlay(id);
}

void SoundManager::onEvent(const GameEvent& event) {
  // While paused, events make no sound at all.
  if (!isPlaying() || paused) return;
  cues.clear();
  director->onEvent(event, cues);
  for (const SoundCue& cue : cues) play(cue);
}

void SoundManager::update(const Vec3& eye, const Vec3& forward, const Vec3& character, bool flying) {
  if (!isPlaying()) return;
  frameTimer.update();
  const ALfloat orientation[] = {forward.x, forward.y, forward.z, 0.0f, 1.0f, 0.0f};
  alListener3f(AL_POSITION, eye.x, eye.y, eye.z);
  alListenerfv(AL_ORIENTATION, orientation);
  // The listener still follows the camera while paused; only new cues and thrust changes wait.
  if (paused) return;

  cues.clear();
  director->onFrame(character, flying, frameTimer.getDelta(), cues);
  for (const SoundCue& cue : cues) play(cue);

  // The loop starts and stops only on a change of flying, so an ongoing flight keeps its loop
  // playing.
  if (flying && !thrustOn) startLoop(thrust, sounds.at("jetpack"), false);
  if (!flying && thrustOn) alSourceStop(thrust.name());
  thrustOn = flying;
  if (thrustOn) alSource3f(thrust.name(), AL_POSITION, character.x, character.y, character.z);
}

void SoundManager::setPaused(bool pause) {
  if (!isPlaying() || pause == paused) return;
  paused = pause;
  if (pause) {
    pausedSources.clear();
    auto pauseIfPlaying = [this](const AlSource& source) {
      ALint state = AL_STOPPED;
      alGetSourcei(source.name(), AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) pausedSources.push_back(source.name());
    };
    // Only sources that are playing are collected, so resuming restarts just those; the sting is
    // never paused.
    for (const AlSource& source : sources) pauseIfPlaying(source);
    pauseIfPlaying(ambience);
    pauseIfPlaying(thrust);
    if (!pausedSources.empty()) alSourcePausev(static_cast<ALsizei>(pausedSources.size()), pausedSources.data());
  } else if (!pausedSources.empty()) {
    alSourcePlayv(static_cast<ALsizei>(pausedSources.size()), pausedSources.data());
    pausedSources.clear();
  }
}

void SoundManager::newRound() {
  if (!isPlaying()) return;
  alSourceStop(sting.name());
  paused = false;
  pausedSources.clear();
  director->forget();
  // Restarted so the first delta after a new round leaves out the time spent between rounds.
  frameTimer.restart();
  // startLoop rebinds and plays the ambience from its start.
  startLoop(ambience, sounds.at("ambience"), true);
}

void SoundManager::gameOver() {
  if (!isPlaying()) return;
  for (const AlSource& source : sources) alSourceStop(source.name());
  alSourceStop(ambience.name());
  alSourceStop(thrust.name());
  thrustOn = false;
  paused = false;
  pausedSources.clear();
  const Sound& ending = sounds.at("gameover");
  const ALuint id = sting.name();
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffers.at(ending.buffer).name()));
  alSourcei(id, AL_LOOPING, AL_FALSE);
  // Relative at the origin, the sting sounds at the listener whatever the camera's place.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(id, AL_GAIN, effectGain(ending));
  alSourcePlay(id);
}

void SoundManager::readVolumes() {
  const Config& config = Config::instance();
  const auto share = [&config](const char* key) {
    // A missing share key means full volume, 1.0; negatives are clamped to 0.
    return config.hasKey(key) ? std::max(config.getFloat(key), 0.0f) : 1.0f;
  };
  master = std::max(config.getFloat("sound.volume"), 0.0f);
  effects = share("sound.mix.effects");
  ambienceMix = share("sound.mix.ambience");
  if (!isPlaying()) return;
  // The listener's gain ramps as a source's does: every paused source starts
  // afresh at its place, at the new level.
  for (const ALuint id : pausedSources) {
    ALfloat gain = 0.0f;
    alGetSourcef(id, AL_GAIN, &gain);
    // Sets the same gain it reads, only to restart the paused source at its place as regain does.
    regain(id, gain);
  }
  alListenerf(AL_GAIN, master);
  // Recorded gain times the new effects share: a sound at 0.8 with effects 0.5 plays at 0.4.
  for (std::size_t i = 0; i < sources.size(); ++i) regain(sources[i].name(), sourceGains[i] * effects);
  regain(ambience.name(), sounds.at("ambience").gain * ambienceMix);
  regain(thrust.name(), effectGain(sounds.at("jetpack")));
  regain(sting.name(), effectGain(sounds.at("gameover")));
}

void SoundManager::regain(ALuint id, float gain) {
  ALint state = AL_STOPPED;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED) {
    ALint offset = 0;
    alGetSourcei(id, AL_SAMPLE_OFFSET, &offset);
    alSourceStop(id);
    alSourcef(id, AL_GAIN, gain);
    // The offset is set on a stopped source, so it applies at the next play, which setPaused's
    // resume issues for the ids it paused.
    alSourcei(id, AL_SAMPLE_OFFSET, offset);
  } else {
    alSourcef(id, AL_GAIN, gain);
  }
}
