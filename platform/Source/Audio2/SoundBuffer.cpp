/*
 * Plays sound files through mixer voices. Load picks a decoder and either decodes the whole sound
 * into the voice's memory or streams it through a buffer of two halves. While a stream plays,
 * Refill rewrites the half the cursor is not in, and ReadData supplies the bytes, wrapping or
 * padding at the end. cSoundBuffer keeps the state and calls virtual steps that cDSSoundBuffer
 * carries out on its voice; cSoundControler wraps these calls in the audio system's lock. Refill
 * has to run at least once per half played, or old audio is heard again.
 */
#include "platform/Source/Audio2/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Audio2/Mixer.h"

namespace Tovra
{
// Gives hundredths of a decibel as 1000 times the natural logarithm: 0.5 becomes -693, which the
// mixer's LevelToGain turns into a gain of about 0.45.
int32_t VolumeToDecibels(float volume)
{
    // Written as a negation so that NaN also ends up as silence.
    if (!(volume > 0.0f))
        return cSoftwareMixer::kSilence;
    if (volume >= 1.0f)
        return 0;
    // The output refuses levels below silence, which would leave the louder level it had.
    const double level = std::trunc(1000.0 * std::log(static_cast<double>(volume)));
    return static_cast<int32_t>(std::max(level, static_cast<double>(cSoftwareMixer::kSilence)));
}

int32_t PanToDecibels(float pan)
{
    // The curve is worked out for the right side and mirrored: 0.5 gives 693 and -0.5 gives -693.
    if (pan < 0.0f)
        return -PanToDecibels(-pan);
    // Full pan is answered here because the formula below would take the logarithm of zero.
    if (pan >= 1.0f)
        return -cSoftwareMixer::kSilence;
    const double level = std::trunc(-1000.0 * std::log(1.0 - static_cast<double>(pan)));
    return static_cast<int32_t>(std::min(level, static_cast<double>(-cSoftwareMixer::kSilence)));
}

// ---- cSoundBuffer -----------------------------------------------------------------------------------------

void cSoundBuffer::Release()
{
    if (m_Decoder)
        m_Decoder->Close();
    m_Decoder.reset();
    // UINT32_MAX stands for an unknown decoder position, which makes the next GetDecoderAt seek.
    m_StreamPosition = UINT32_MAX;
    m_Name.clear();
    m_Streamed = false;
    m_HardwareLoop = false;
    m_Looped = false;
    m_Playing = false;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_Total = 0;
    m_DecodePosition = 0;
    m_HardwareSize = 0;
    m_AvgBytesPerSec = 0;
    m_SampleRate = 0;
}

uint32_t cSoundBuffer::FillFrom(uint32_t position)
{
    // A stream's decoder is passed on without seeking, since Fill reads streams through ReadData,
    // which positions it. A static sound gets a fresh decoder already at the position. Zero means
    // failure.
    std::shared_ptr<IDecoder> decoder = m_Streamed ? m_Decoder : GetDecoderAt(position);
    if (!decoder)
        return 0;
    return Fill(position, decoder);
}

// Answers a decoder standing at the given byte of PCM data. For a stream that is its own decoder,
// moved if needed; for a static sound m_Decoder is just the prototype, so the file is opened again
// and a new instance made.
std::shared_ptr<IDecoder> cSoundBuffer::GetDecoderAt(uint32_t position)
{
    if (!m_Decoder)
        return nullptr;
    if (m_Streamed)
    {
        // Refills that follow one another need no seek, as the decoder already stands where the
        // last read ended.
        if (position == m_StreamPosition)
            return m_Decoder;
        // Cleared before the seek, so a failed seek leaves the position marked unknown and not at
        // its old value.
        m_StreamPosition = UINT32_MAX;
        if (!m_Decoder->Seek(position))
            return nullptr;
        m_StreamPosition = position;
        return m_Decoder;
    }
    std::shared_ptr<cAudioSystem> system = cAudioSystem::GetCurrent();
    std::shared_ptr<IAudioFileSystem> fileSystem = system ? system->GetFileSystem() : nullptr;
    std::shared_ptr<IAudioFile> file = fileSystem ? fileSystem->Open(m_Name) : nullptr;
    if (!file)
        return nullptr;
    std::shared_ptr<IDecoder> decoder = m_Decoder->CreateInstance();
    if (!decoder->Init(file) || (position > 0 && !decoder->Seek(position)))
        return nullptr;
    return decoder;
}

bool cSoundBuffer::Load(const std::string& name, bool preferStreaming)
{
    if (IsCreated())
        return false;
    std::shared_ptr<cAudioSystem> system = cAudioSystem::GetCurrent();
    std::shared_ptr<IAudioFileSystem> fileSystem = system ? system->GetFileSystem() : nullptr;
    std::shared_ptr<IAudioFile> file = fileSystem ? fileSystem->Open(name) : nullptr;
    if (!file)
        return false;
    std::shared_ptr<IDecoder> prototype = system->FindDecoder(file);
    if (!prototype)
        return false;
    std::shared_ptr<IDecoder> decoder = prototype->CreateInstance();
    if (!decoder->Init(file))
        return false;
    const SPcmFormat format = decoder->GetFormat();
    // Drops a trailing part of a frame: 4099 bytes with 4-byte frames become 4096. An alignment of
    // zero gives size 0, which is refused below and never used as a divisor.
    const uint32_t size = format.m_BlockAlign ? decoder->GetDataSize() - decoder->GetDataSize() % format.m_BlockAlign
                                              : 0;
    if (size < 2)
        return false;
    // A sound no larger than the stream buffer is decoded whole whatever the caller prefers. Past
    // that size it is streamed on request, or without one when it exceeds kLargestStaticBytes.
    const bool streamed = size > kStreamBufferBytes && (preferStreaming || size > kLargestStaticBytes);
    // Both halves of a stream's buffer hold whole frames, or every refill would start inside a frame.
    const uint32_t half = kStreamHalfBytes - kStreamHalfBytes % format.m_BlockAlign;
    const uint32_t bytes = streamed ? 2 * half : size;
    // These fields are set before CreateBuffer and Fill because filling a stream goes through
    // ReadData, which depends on the total, the decoder and both positions.
    m_Total = size;
    m_SampleRate = format.m_SamplesPerSec;
    m_AvgBytesPerSec = format.m_AvgBytesPerSec;
    m_BlockAlign = format.m_BlockAlign;
    m_Streamed = streamed;
    // A stream keeps the opened decoder for its refills. A static sound keeps the prototype, from
    // which GetDecoderAt can make new instances.
    m_Decoder = streamed ? decoder : prototype;
    m_Name = name;
    m_DecodePosition = 0;
    m_StreamPosition = 0;
    if (!CreateBuffer(bytes, *system, format) || Fill(0, decoder) == 0)
    {
        // Release closes m_Decoder, which for a stream is this decoder; for a static sound it is
        // the prototype, so the local one is closed here.
        if (!streamed)
            decoder->Close();
        Release();
        return false;
    }
    if (!streamed)
    {
        decoder->Close();
        m_DecodePosition = m_HardwareSize;
    }
    // A stream's memory always goes round; its end is made by an end mark and not by the end of
    // the buffer.
    m_HardwareLoop = streamed;
    m_Looped = false;
    return true;
}

bool cSoundBuffer::Play()
{
    if (!IsCreated())
        return false;
    // SetHardwareLoop may have switched this off, and a stream would then stop after its second
    // half.
    if (m_Streamed)
        m_HardwareLoop = true;
    PlayBuffer(m_HardwareLoop || m_Looped);
    m_Playing = true;
    return true;
}

void cSoundBuffer::Stop()
{
    if (!IsCreated())
        return;
    StopBuffer();
    m_Playing = false;
    m_DecodePosition = 0;
}

bool cSoundBuffer::Seek(uint32_t bytes)
{
    // A position equal to m_Total is accepted. A stream then starts on silence with its mark at 0,
    // or from the beginning when looped; a static sound's cursor is held on its last frame by the
    // mixer.
    if (bytes > m_Total || !IsCreated())
        return false;
    // A position inside a frame would play every later sample shifted by a byte.
    const uint32_t position = bytes - bytes % m_BlockAlign;
    if (!m_Streamed)
    {
        // The whole sound is in memory, so moving the cursor is enough.
        SetPlayCursor(position);
        return true;
    }
    // Asked before Stop, which clears the flag. The sound is stopped because both halves are about
    // to be overwritten; if filling fails it stays stopped.
    const bool wasPlaying = RefreshPlaying();
    Stop();
    if (FillFrom(position) == 0)
        return false;
    if (wasPlaying)
        Play();
    return true;
}

void cSoundBuffer::SetHardwareLoop(bool loop)
{
    if (loop == m_HardwareLoop)
        return;
    m_HardwareLoop = loop;
    // Playing again just hands over the new flag: the mixer's Play leaves the cursor alone, so
    // nothing jumps.
    if (m_Playing && IsCreated())
        PlayBuffer(m_HardwareLoop);
}

void cSoundBuffer::SetLooped(bool looped)
{
    if (looped == m_Looped)
        return;
    m_Looped = looped;
    if (m_Playing && IsCreated())
        Play();
}

void cSoundBuffer::SetVolume(float volume)
{
    // The clamped value is kept apart from the voice's level, so it can be applied again with a
    // different master gain.
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void cSoundBuffer::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    ApplyPan();
}

void cSoundBuffer::SetPitch(float pitch)
{
    m_Pitch = std::clamp(pitch, 0.5f, 2.0f);
    ApplyPitch();
}

bool cSoundBuffer::RefreshPlaying()
{
    // The mixer ends a voice by itself, so m_Playing can be out of date until this asks.
    m_Playing = IsBufferPlaying();
    return m_Playing;
}

// Fills count bytes from m_DecodePosition and moves it on. With 100000 bytes in total, position
// 90000 and count 32768, 10000 bytes are left: endOffset is 10000, and the other 22768 are
// silence, or the sound's first 22768 bytes when looped, which leaves the position at 22768. A
// read that ends exactly on the last byte does not report the end; the next one does, with
// endOffset 0.
bool cSoundBuffer::ReadData(uint8_t* destination, uint32_t count, bool& dataEnded, uint32_t& endOffset)
{
    dataEnded = false;
    endOffset = count;
    // The inner minimum keeps the unsigned subtraction from wrapping when the position lies past
    // the total.
    const uint32_t first = std::min(count, m_Total - std::min(m_DecodePosition, m_Total));
    if (first > 0)
    {
        std::shared_ptr<IDecoder> decoder = GetDecoderAt(m_DecodePosition);
        uint32_t got = 0;
        if (!decoder || !decoder->Read(destination, first, got))
        {
            m_StreamPosition = UINT32_MAX;
            return false;
        }
        // A short read is padded with silence and the position still moves by the full amount,
        // which keeps the sound's timing.
        std::memset(destination + got, 0, first - std::min(got, first));
        m_DecodePosition += first;
        // After a short read the decoder is not where the position says, so the next read has to
        // seek.
        m_StreamPosition = got == first ? m_DecodePosition : UINT32_MAX;
    }
    if (first == count)
        return true;
    dataEnded = true;
    endOffset = first;
    if (!m_Looped)
    {
        std::memset(destination + first, 0, count - first);
        return true;
    }
    // The wrapped part follows the last byte of the pass before it without a gap.
    const uint32_t second = std::min(count - first, m_Total);
    std::shared_ptr<IDecoder> decoder = GetDecoderAt(0);
    uint32_t got = 0;
    if (!decoder || !decoder->Read(destination + first, second, got))
    {
        m_StreamPosition = UINT32_MAX;
        return false;
    }
    std::memset(destination + first + got, 0, count - first - std::min(got, count - first));
    m_DecodePosition = second;
    m_StreamPosition = got == second ? second : UINT32_MAX;
    return true;
}

// ---- cDSSoundBuffer ---------------------------------------------------------------------------------------

bool cDSSoundBuffer::CreateBuffer(uint32_t bytes, cAudioSystem& system, const SPcmFormat& format)
{
    // A system of another kind has no mixer to offer, so the buffer is refused.
    auto* output = dynamic_cast<cDSAudioSystem*>(&system);
    std::shared_ptr<cSoftwareMixer> mixer = output ? output->GetMixer() : nullptr;
    if (!mixer || m_Voice)
        return false;
    m_Volume = 1.0f;
    m_Pan = 0.0f;
    m_Pitch = 1.0f;
    // An odd size is rounded up, 1001 to 1002, so that the two halves are equal.
    const uint32_t size = bytes + (bytes & 1u);
    std::shared_ptr<cMixerVoice> voice = mixer->CreateVoice(format, size);
    if (!voice)
        return false;
    m_Mixer = mixer;
    m_Voice = voice;
    m_HardwareSize = size;
    // A new voice already has centre pan and the format's own rate, matching the values above.
    // Volume is applied because the master gain is part of it.
    ApplyVolume();
    return true;
}

uint32_t cDSSoundBuffer::Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder)
{
    if (!m_Voice || !decoder)
        return 0;
    uint8_t* memory = m_Voice->GetMemory();
    const uint32_t half = m_HardwareSize / 2;
    // m_HalfStart holds the position in the sound at which each half's audio begins;
    // GetDecodedPosition turns the cursor into a sound position with it.
    m_HalfStart[0] = start;
    if (m_Streamed)
    {
        // Both halves are read as refills read them, so a start near the end wraps or ends the same way.
        m_Mixer->SetEndMark(*m_Voice, -1);
        m_DecodePosition = start;
        for (uint32_t h = 0; h < 2; ++h)
        {
            // Noted before ReadData moves the position on.
            m_HalfStart[h] = m_DecodePosition;
            bool ended = false;
            uint32_t endOffset = 0;
            if (!ReadData(memory + h * half, half, ended, endOffset))
                return 0;
            if (ended && !m_Looped)
            {
                // Clears everything after the last byte, through the second half if the sound
                // ended in the first, so no earlier audio is left there.
                std::memset(memory + h * half + endOffset, 0, m_HardwareSize - h * half - endOffset);
                m_Mixer->SetEndMark(*m_Voice, h * half + endOffset);
                // Nothing is left to decode, so a later refill of a sound that does not loop gets
                // silence.
                m_DecodePosition = m_Total;
                break;
            }
        }
        // Both halves are fresh, so the first refill waits until the cursor enters half 1 and then
        // rewrites half 0.
        m_ExpectedHalf = 1;
        return m_HardwareSize;
    }
    m_HalfStart[1] = start + half;
    uint32_t got = 0;
    if (!decoder->Read(memory, m_HardwareSize, got))
        return 0;
    std::memset(memory + got, 0, m_HardwareSize - std::min(got, m_HardwareSize));
    m_ExpectedHalf = 1;
    return m_HardwareSize;
}

void cDSSoundBuffer::Refill()
{
    if (!m_Streamed || !m_Decoder || !m_Voice)
        return;
    const uint32_t half = m_HardwareSize / 2;
    // The half the cursor is in: with 65536 bytes, cursor 40000 gives 80000 / 65536 = 1. The
    // product is taken in 64 bits so doubling cannot overflow.
    const uint32_t current = (static_cast<uint64_t>(GetPlayCursor()) * 2 / m_HardwareSize) & 1u;
    // Lets through one refill per half played; calls that come sooner do nothing.
    if (current != m_ExpectedHalf)
        return;
    // The half being written is the one the mixer is not reading.
    const uint32_t other = 1 - current;
    uint8_t* region = m_Voice->GetMemory() + other * half;
    m_HalfStart[other] = m_DecodePosition;
    bool ended = false;
    uint32_t endOffset = 0;
    if (!ReadData(region, half, ended, endOffset))
    {
        // Silence, and the sound ends where it begins: playing the half's old audio again would loop it.
        std::memset(region, 0, half);
        m_Mixer->SetEndMark(*m_Voice, other * half);
        m_DecodePosition = m_Total;
    }
    else if (ended && !m_Looped)
        // The sound plays on through the half just written and stops after its last byte.
        m_Mixer->SetEndMark(*m_Voice, other * half + endOffset);
    // The next refill is due when the cursor reaches the half just written.
    m_ExpectedHalf = static_cast<uint8_t>(other);
}

std::shared_ptr<cSoundBuffer> cDSSoundBuffer::Duplicate(cAudioSystem& system)
{
    if (!m_Voice || !m_Mixer)
        return nullptr;
    auto copy = std::make_shared<cDSSoundBuffer>();
    if (m_Streamed)
    {
        // A stream refills its own memory from its own decoder: sharing either would make two sounds
        // overwrite each other's halves.
        if (!copy->Load(m_Name, true))
            return nullptr;
        return copy;
    }
    (void)system;
    // A static copy shares the decoded memory and has a cursor of its own, stopped at the start.
    copy->m_Voice = m_Mixer->DuplicateVoice(m_Voice);
    if (!copy->m_Voice)
        return nullptr;
    copy->m_Mixer = m_Mixer;
    copy->m_Total = m_Total;
    copy->m_DecodePosition = m_DecodePosition;
    copy->m_Name = m_Name;
    copy->m_Streamed = m_Streamed;
    copy->m_Decoder = m_Decoder;
    copy->m_AvgBytesPerSec = m_AvgBytesPerSec;
    copy->m_HardwareSize = m_HardwareSize;
    copy->m_SampleRate = m_SampleRate;
    copy->m_BlockAlign = m_BlockAlign;
    // For a sound held whole, the second half begins half way through the data, so
    // GetDecodedPosition answers the cursor itself.
    copy->m_HalfStart[1] = m_HardwareSize / 2;
    // These three replace the levels the new voice took from the source with the copy's own
    // volume, pan and pitch.
    copy->ApplyVolume();
    copy->ApplyPan();
    copy->ApplyPitch();
    return copy;
}

void cDSSoundBuffer::Release()
{
    // The voice leaves the mixer first, while m_Mixer is still held; the base class then clears
    // the rest.
    if (m_Voice && m_Mixer)
        m_Mixer->ReleaseVoice(m_Voice);
    m_Voice.reset();
    m_Mixer.reset();
    cSoundBuffer::Release();
}

void cDSSoundBuffer::SetPlayCursor(uint32_t bytes)
{
    if (m_Voice)
        m_Mixer->SetCursor(*m_Voice, bytes);
}

void cDSSoundBuffer::ApplyPan()
{
    if (m_Voice)
        m_Mixer->SetPan(*m_Voice, PanToDecibels(m_Pan));
}

void cDSSoundBuffer::ApplyVolume()
{
    // The level holds the product of both gains, so it has to be applied again when the master
    // gain changes. A half times a half gives 0.25, or -1386.
    if (m_Voice)
        m_Mixer->SetVolume(*m_Voice, VolumeToDecibels(cAudioSystem::GetEffectiveMasterGain() * m_Volume));
}

void cDSSoundBuffer::ApplyPitch()
{
    // Pitch is a change of playing rate, so it also changes the length: 44100 Hz at 2.0 plays at
    // 88200 Hz in half the time.
    if (m_Voice)
        m_Mixer->SetFrequency(*m_Voice, static_cast<uint32_t>(m_Pitch * static_cast<float>(m_SampleRate)));
}

void cDSSoundBuffer::PlayBuffer(bool loop)
{
    if (m_Voice)
        m_Mixer->Play(*m_Voice, loop);
}

void cDSSoundBuffer::StopBuffer()
{
    if (!m_Voice)
        return;
    // The mixer's Stop keeps cursor and mark, so both are reset here; a mark left over would cut
    // the next playing short.
    m_Mixer->Stop(*m_Voice);
    m_Mixer->SetCursor(*m_Voice, 0);
    m_Mixer->SetEndMark(*m_Voice, -1);
}

bool cDSSoundBuffer::IsBufferPlaying()
{
    return m_Voice && m_Mixer->IsPlaying(*m_Voice);
}

uint32_t cDSSoundBuffer::GetPlayCursor()
{
    return m_Voice ? m_Mixer->GetCursor(*m_Voice) : 0;
}

uint32_t cDSSoundBuffer::GetDecodedPosition()
{
    if (!m_Voice)
        return 0;
    const uint32_t cursor = GetPlayCursor();
    const uint32_t half = m_HardwareSize / 2;
    // With halves of 32768 bytes that begin at 65536 and 32768 in the sound, cursor 100 is
    // position 65636 and cursor 40000 is position 40000.
    uint32_t position = cursor < half ? cursor + m_HalfStart[0] : m_HalfStart[1] + cursor - half;
    // A half that wrapped to the start of a looped sound counts from the start again.
    if (m_Total > 0 && position >= m_Total)
        position %= m_Total;
    return position;
}

// ---- cSoundControler --------------------------------------------------------------------------------------

namespace
{
// Every controller call holds the current system's lock; without a system it does nothing.
template <typename Result, typename Action>
Result WithAudioSystemLock(Result fallback, Action action)
{
    // Declared before the lock, so this reference outlives it and the system cannot go away while
    // its lock is held.
    std::shared_ptr<cAudioSystem> system = cAudioSystem::GetCurrent();
    if (!system)
        return fallback;
    ScopedLock lock(system->GetLock());
    return action(*system);
}
} // namespace

bool cSoundControler::PlayFrom(float seconds)
{
    return WithAudioSystemLock(false,
                               [&](cAudioSystem& system)
                               {
                                   // Seconds are as heard at the current pitch: 2 seconds at pitch
                                   // 1.5 and 176400 bytes per second are 529200 bytes into the
                                   // sound.
                                   const double bytes = static_cast<double>(seconds) * m_Buffer->GetPitch() *
                                                        m_Buffer->GetAvgBytesPerSec();
                                   const uint32_t position =
                                       bytes > 0.0 ? static_cast<uint32_t>(std::min(bytes, 4294967295.0)) : 0;
                                   m_Buffer->Seek(position);
                                   if (!m_Buffer->Play())
                                       return false;
                                   // Reached after Play succeeded, so a buffer that could not
                                   // start is not added here.
                                   system.AddToActiveList(m_Buffer);
                                   return true;
                               });
}

bool cSoundControler::Play()
{
    // Starts from the beginning each time and does not resume.
    return PlayFrom(0.0f);
}

void cSoundControler::Stop()
{
    WithAudioSystemLock(0,
                        [&](cAudioSystem&)
                        {
                            m_Buffer->Stop();
                            return 0;
                        });
}

void cSoundControler::SetVolume(float volume)
{
    WithAudioSystemLock(0,
                        [&](cAudioSystem&)
                        {
                            m_Buffer->SetVolume(volume);
                            return 0;
                        });
}

void cSoundControler::SetPitch(float pitch)
{
    WithAudioSystemLock(0,
                        [&](cAudioSystem&)
                        {
                            m_Buffer->SetPitch(pitch);
                            return 0;
                        });
}

void cSoundControler::SetPan(float pan)
{
    WithAudioSystemLock(0,
                        [&](cAudioSystem&)
                        {
                            m_Buffer->SetPan(pan);
                            return 0;
                        });
}

void cSoundControler::SetLooped(bool looped)
{
    WithAudioSystemLock(0,
                        [&](cAudioSystem&)
                        {
                            m_Buffer->SetLooped(looped);
                            return 0;
                        });
}

bool cSoundControler::IsPlaying()
{
    // Asks the mixer and not the stored flag, so a sound that has run out is reported as stopped.
    return WithAudioSystemLock(false, [&](cAudioSystem&) { return m_Buffer->RefreshPlaying(); });
}

bool cSoundControler::IsLooped()
{
    return WithAudioSystemLock(false, [&](cAudioSystem&) { return m_Buffer->IsLooped(); });
}

float cSoundControler::GetDuration()
{
    return WithAudioSystemLock(0.0f,
                               [&](cAudioSystem&)
                               {
                                   // Pitch shortens the duration: 352800 bytes at 176400 per
                                   // second last 2 seconds, or 1 at pitch 2. A buffer with nothing
                                   // loaded has rate 0 and answers 0.
                                   const float rate = m_Buffer->GetPitch() * m_Buffer->GetAvgBytesPerSec();
                                   return rate > 0.0f ? static_cast<float>(m_Buffer->GetTotal()) / rate : 0.0f;
                               });
}

uint32_t cSoundControler::GetPositionBytes()
{
    return WithAudioSystemLock(0u,
                               [&](cAudioSystem&)
                               { return m_Buffer->IsPlayingFlag() ? m_Buffer->GetDecodedPosition() : 0u; });
}

float cSoundControler::GetPosition()
{
    // Called before the lock below is taken, so the two lock periods follow one another and do not
    // nest.
    const uint32_t bytes = GetPositionBytes();
    return WithAudioSystemLock(0.0f,
                               [&](cAudioSystem&)
                               {
                                   const float rate = m_Buffer->GetPitch() * m_Buffer->GetAvgBytesPerSec();
                                   return rate > 0.0f ? static_cast<float>(bytes) / rate : 0.0f;
                               });
}

float cSoundControler::GetPitch()
{
    // Without a current audio system the getters answer 0, whatever the buffer holds.
    return WithAudioSystemLock(0.0f, [&](cAudioSystem&) { return m_Buffer->GetPitch(); });
}

float cSoundControler::GetPan()
{
    return WithAudioSystemLock(0.0f, [&](cAudioSystem&) { return m_Buffer->GetPan(); });
}

float cSoundControler::GetVolume()
{
    return WithAudioSystemLock(0.0f, [&](cAudioSystem&) { return m_Buffer->GetVolume(); });
}
} // namespace Tovra
