// Work buffers: memory lent for short-lived text (conversions for drawing, logging, lookups)
// that the borrower never frees.
//
// On the main thread a buffer stays valid at least until the third RefreshWorkStringBuffer
// after it was lent (buffers lent during a frame are aged only by refreshes made while the
// phase is 1) and then returns to a shared pool. Other threads borrow from a ring of 16
// buffers of their own: a buffer stays valid until that thread has borrowed 16 more, and the
// main loop's refreshes never touch it. Copy text that must live longer.
#pragma once
#include <cstddef>
#include <cstdint>

struct work_buffer_t {
    void* data;
    std::size_t size;  // bytes
};

struct wide_work_buffer_t {
    char16_t* data;
    std::size_t length;  // characters
};

// A buffer of more than n bytes (n is clamped to 0x7FFFFFFF); its first byte is NUL.
work_buffer_t GetWorkBuffer(std::size_t n);
// A buffer of more than n characters; its first character is NUL.
wide_work_buffer_t GetWorkBufferW(std::size_t n);

// Ages the main thread's lent buffers and trims the pool. Called by the main loop before each
// frame (phase 1) and by dialog loops.
void RefreshWorkStringBuffer();

// 0 while the main loop waits for and handles window messages, 1 during a frame (the start).
// Written by the main loop's thread only.
void SetWorkBufferPhase(std::int32_t phase);
