#pragma once

// One stereo frame: the unit every stream, effect and bus exchanges. Native extensions receive frame
// buffers as pointers to it, so its layout (two packed floats) is fixed.
struct AudioFrame {
	float left = 0.0f;
	float right = 0.0f;

	constexpr AudioFrame() = default;
	constexpr AudioFrame(float p_left, float p_right) :
			left(p_left), right(p_right) {}

	constexpr AudioFrame operator+(const AudioFrame &p_other) const { return AudioFrame(left + p_other.left, right + p_other.right); }
	constexpr AudioFrame operator-(const AudioFrame &p_other) const { return AudioFrame(left - p_other.left, right - p_other.right); }
	constexpr AudioFrame operator*(const AudioFrame &p_other) const { return AudioFrame(left * p_other.left, right * p_other.right); }
	constexpr AudioFrame operator*(float p_scale) const { return AudioFrame(left * p_scale, right * p_scale); }
	constexpr AudioFrame &operator+=(const AudioFrame &p_other) {
		left += p_other.left;
		right += p_other.right;
		return *this;
	}
	constexpr AudioFrame &operator-=(const AudioFrame &p_other) {
		left -= p_other.left;
		right -= p_other.right;
		return *this;
	}
	constexpr AudioFrame &operator*=(const AudioFrame &p_other) {
		left *= p_other.left;
		right *= p_other.right;
		return *this;
	}
	constexpr AudioFrame &operator*=(float p_scale) {
		left *= p_scale;
		right *= p_scale;
		return *this;
	}
	constexpr bool operator==(const AudioFrame &p_other) const = default;
};

constexpr AudioFrame operator*(float p_scale, const AudioFrame &p_frame) {
	return p_frame * p_scale;
}

static_assert(sizeof(AudioFrame) == 8, "AudioFrame is the native structure \"float left;float right\".");

// The type name extensions see for frame-buffer pointers.
template <class T>
struct NativePointeeName;
template <>
struct NativePointeeName<AudioFrame> {
	static const char *name() { return "AudioFrame"; }
};
