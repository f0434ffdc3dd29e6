#pragma once
// What the page's host script (web/host.js) gives the module: the module "tubesort" of the
// WebAssembly imports. Strings go as pointer and length (UTF-8); the host reads and writes the
// module's memory.
#include <cstddef>
#include <cstdint>

#define TUBESORT_IMPORT(name) __attribute__((import_module("tubesort"), import_name(#name)))

extern "C" {

// The data folder, kept by the page in memory and stored in IndexedDB: each write is one
// transaction (a reload mid-save finds the old file or the new one).
// Size of a file, or -1 when there is none.
TUBESORT_IMPORT(file_size) int32_t web_file_size(const char* path, size_t pathLen);
// Copies at most `capacity` bytes of the file to `out`; the bytes copied, or -1.
TUBESORT_IMPORT(file_read) int32_t web_file_read(const char* path, size_t pathLen, void* out, size_t capacity);
// Replaces the whole file; 0 on success.
TUBESORT_IMPORT(file_write) int32_t web_file_write(const char* path, size_t pathLen, const void* bytes, size_t size);
TUBESORT_IMPORT(file_remove) int32_t web_file_remove(const char* path, size_t pathLen);
// Renames in one transaction; 0 on success.
TUBESORT_IMPORT(file_rename)
int32_t web_file_rename(const char* from, size_t fromLen, const char* to, size_t toLen);
// Replaces several files in one transaction: `list` holds "path\nsize\n" per file, `bytes`
// their contents one after another; 0 on success.
TUBESORT_IMPORT(file_commit) int32_t web_file_commit(const char* list, size_t listLen, const void* bytes, size_t size);
// The names of the files in a folder, one a line, into `out`; the length the list needs.
TUBESORT_IMPORT(file_list) int32_t web_file_list(const char* folder, size_t folderLen, char* out, size_t capacity);

// The frame: RGBA rows (`stride` pixels apart) of a `width` x `height` picture, of which the
// rectangles (x, y, w, h as int32 quadruples) changed.
TUBESORT_IMPORT(present)
void web_present(const void* rgba, int32_t width, int32_t height, const int32_t* rects, int32_t rectCount);

// Web Audio. A clip is uploaded once (mono 16-bit samples), then played by its number.
TUBESORT_IMPORT(audio_clip) void web_audio_clip(int32_t clip, const int16_t* samples, size_t count, int32_t rate);
TUBESORT_IMPORT(audio_play) void web_audio_play(int32_t channel, int32_t clip, int32_t loop, float volume);
TUBESORT_IMPORT(audio_one_shot) void web_audio_one_shot(int32_t channel, int32_t clip, float volume);
TUBESORT_IMPORT(audio_stop) void web_audio_stop(int32_t channel);
TUBESORT_IMPORT(audio_volume) void web_audio_volume(int32_t channel, float volume);
TUBESORT_IMPORT(audio_pause) void web_audio_pause(int32_t paused);
// Whether the channel's main clip still plays.
TUBESORT_IMPORT(audio_playing) int32_t web_audio_playing(int32_t channel);

// window.open in a new tab; 1 when the browser opened it.
TUBESORT_IMPORT(open_url) int32_t web_open_url(const char* url, size_t urlLen);

// fetch: the answer comes back through tubesort_http_answer(request, ...). The headers are
// "name: value" lines.
TUBESORT_IMPORT(http_send)
void web_http_send(int32_t request, const char* method, size_t methodLen, const char* url, size_t urlLen, const char* headers,
                   size_t headersLen, const char* body, size_t bodyLen, int32_t timeoutMs);

// Milliseconds of performance.now().
TUBESORT_IMPORT(now_ms) double web_now_ms();
}
