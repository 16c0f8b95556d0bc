#pragma once

// What the first frame's hook reports of a zarn run watched for its red
// underline, on the monotonic clock in nanoseconds: its first frame, the first
// frame that showed the colour, the time its looks took and their number, and
// when Hunspell's reading of the dictionary began and ended in it (0: never).
struct UnderlineReport
{
    long long firstFrameNs = 0;
    long long underlineNs = 0;
    long long lookingNs = 0;
    long long looks = 0;
    long long readingStartedNs = 0;
    long long readingEndedNs = 0;
};
