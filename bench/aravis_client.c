/* The yardstick of the served camera's benchmark: the fewest libaravis calls that grab from a
 * GigE Vision camera (packet resend, an automatic socket buffer, the negotiated packet size, ten
 * buffers), as a process of its own so that its CPU time is its own.
 * Usage: aravis_client ADDRESS SECONDS [no-packet-socket]
 * Prints "frames <complete frames> seconds <wall> cpu <user+system seconds>". */
#include <arv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static double CpuSeconds(void) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 + (double)usage.ru_stime.tv_sec +
           (double)usage.ru_stime.tv_usec * 1e-6;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s ADDRESS SECONDS [no-packet-socket]\n", argv[0]);
        return 2;
    }
    const double seconds = atof(argv[2]);
    GError* error = NULL;
    GInetAddress* address = g_inet_address_new_from_string(argv[1]);
    ArvDevice* device = address != NULL ? arv_gv_device_new(address, address, &error) : NULL;
    if (address != NULL) g_object_unref(address);
    if (device == NULL) {
        fprintf(stderr, "aravis_client: %s\n", error != NULL ? error->message : "no camera at that address");
        return 1;
    }
    if (argc > 3 && strcmp(argv[3], "no-packet-socket") == 0)
        arv_gv_device_set_stream_options(ARV_GV_DEVICE(device), ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);
    ArvCamera* camera = arv_camera_new_with_device(device, &error);
    g_object_unref(device);
    if (camera != NULL) arv_camera_gv_auto_packet_size(camera, &error);
    ArvStream* stream = camera != NULL && error == NULL ? arv_camera_create_stream(camera, NULL, NULL, &error) : NULL;
    if (stream == NULL) {
        fprintf(stderr, "aravis_client: %s\n", error != NULL ? error->message : "no stream");
        return 1;
    }
    g_object_set(stream, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, "socket-buffer",
                 ARV_GV_STREAM_SOCKET_BUFFER_AUTO, NULL);
    const guint payload = arv_camera_get_payload(camera, NULL);
    for (int index = 0; index < 10; ++index) arv_stream_push_buffer(stream, arv_buffer_new(payload, NULL));
    arv_camera_start_acquisition(camera, NULL);
    /* Past the start, as the other benchmarks measure the steady state. */
    for (int index = 0; index < 10; ++index) {
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream, 1000000);
        if (buffer != NULL) arv_stream_push_buffer(stream, buffer);
    }
    unsigned long long frames = 0;
    const double start = Now();
    const double cpuStart = CpuSeconds();
    while (Now() - start < seconds) {
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream, 100000);
        if (buffer == NULL) continue;
        size_t size = 0;
        const unsigned char* data = arv_buffer_get_data(buffer, &size);
        if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS && size > 0) {
            /* Its last byte read, as the other benchmarks' receivers touch each image. */
            const volatile unsigned char last = data[size - 1];
            (void)last;
            ++frames;
        }
        arv_stream_push_buffer(stream, buffer);
    }
    const double wall = Now() - start;
    const double cpu = CpuSeconds() - cpuStart;
    arv_camera_stop_acquisition(camera, NULL);
    g_object_unref(stream);
    g_object_unref(camera);
    printf("frames %llu seconds %f cpu %f\n", frames, wall, cpu);
    return 0;
}
